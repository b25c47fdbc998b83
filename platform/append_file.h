// A file that several processes append whole records to, one at a time: each takes the file's
// lock, looks at its size, may empty it, appends, and lets go. Readers may open it meanwhile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pellorin {

class CAppendFile {
 public:
  CAppendFile() = default;
  ~CAppendFile();
  CAppendFile(const CAppendFile&) = delete;
  CAppendFile& operator=(const CAppendFile&) = delete;

  // Opens `path` for appending and reading, making the file when it is missing; false (and
  // closed) when it cannot be opened so (read-only, held open without sharing, no such
  // folder, ...).
  bool Open(const std::u16string& path);
  bool IsOpen() const { return handle_ != kInvalidHandle; }
  void Close();

  // Tries once, without waiting, to take the file's exclusive lock, which every CAppendFile of
  // the same file (in any process) respects. The lock covers no byte of the file's contents, so
  // readers are never refused. How long to go on trying is the caller's choice
  // (platform/journal_file.h).
  enum class ELockTry : std::uint8_t {
    Taken,
    Held,    // another writer holds it: a moment later it may be free
    Failed,  // the system refused the lock itself: trying again would not change that
  };
  ELockTry TryLock();
  void Unlock();

  // Writes all of `bytes` at the end of the file in one call, wherever the file ends by now;
  // false when fewer went.
  bool Append(std::string_view bytes);
  // The file's size at this moment; false when the system would not say.
  bool SizeNow(std::uint64_t* size) const;
  // Reads up to `size` bytes from `offset` on into `buffer`; *got says how many came (0 at the
  // end). False when the read failed.
  bool ReadAt(std::uint64_t offset, char* buffer, std::size_t size, std::size_t* got) const;
  // Cuts the file to nothing.
  bool Truncate();

 private:
  // A Windows HANDLE or a POSIX descriptor; -1 is the invalid value of both.
  static constexpr std::intptr_t kInvalidHandle = -1;
  std::intptr_t handle_ = kInvalidHandle;
  bool locked_ = false;
};

}  // namespace pellorin
