// The journal's lines gathered into blocks, so that a pass that deletes thousands of files
// writes its journal a block at a time: each write takes the journal's lock and asks for its
// size, which costs more than making the line itself (two wineserver round trips under Wine).
//
// A block is due when it holds kBlockRecords lines or kBlockBytes bytes, or when a line comes
// kBlockMilliseconds or more after the block's first one; the caller writes it out then, and
// whenever what came before must be on disk (before the first deletion, at the end). What a
// crash or a killed process can lose is the one block not yet written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pellorin {

inline constexpr std::size_t kBlockRecords = 256;
inline constexpr std::size_t kBlockBytes = 65536;
inline constexpr std::int64_t kBlockMilliseconds = 100;

struct SBlockBounds {
  std::size_t records = kBlockRecords;
  std::size_t bytes = kBlockBytes;
  std::int64_t milliseconds = kBlockMilliseconds;
};

class CRecordBlock {
 public:
  explicit CRecordBlock(SBlockBounds bounds = {}) : bounds_(bounds) {}

  // Adds `record` (one line, without its line feed) at `nowMilliseconds` (a clock that never
  // goes back); true when the block is now due.
  bool Add(std::string_view record, std::int64_t nowMilliseconds);
  bool Empty() const { return records_ == 0; }
  const SBlockBounds& Bounds() const { return bounds_; }
  std::size_t Records() const { return records_; }
  // The lines so far, in order, each with its line feed.
  std::string_view Lines() const { return lines_; }
  // Starts the block again empty; its room stays for the next one.
  void Clear();

 private:
  SBlockBounds bounds_;
  std::string lines_;
  std::size_t records_ = 0;
  std::int64_t firstAt_ = 0;  // when the block's first line came
};

}  // namespace pellorin
