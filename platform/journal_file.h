// Whole lines appended to a file that is kept under a size bound: when an append would take the
// file past the bound, the file's lines first move to the older file (replacing what it held)
// and the file starts empty. A line never spans two files, and the two hold at most twice the
// bound.
//
// Several writers may append at once, in one process or in several: every append and every
// turn-over happens under the file's lock, and decides by the file's size at that moment. The
// file is never renamed, only emptied, so the lock every writer holds is always the lock of the
// current file, and no writer can append to a file that has meanwhile become the older one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/append_file.h"

namespace pellorin {

class CJournalFile {
 public:
  CJournalFile(std::u16string path, std::u16string olderPath, std::uint64_t limit)
      : path_(std::move(path)), olderPath_(std::move(olderPath)), limit_(limit) {}

  // Appends `line` (one line or several, each with its '\n') in one write, opening the file at
  // the first call; several lines go into one file together. When they turn the file over,
  // `head` (whole lines) goes first in the emptied file, where the bound lets it. False when
  // they did not go: the file cannot be opened or turned over, they alone are larger than the
  // bound, another writer held the lock too long, or a write failed.
  // After a failed write or turn-over the file may end in part of a line, so nothing more is
  // written through this object.
  bool Append(std::string_view line, std::string_view head = {});

  // How long an append waits for another writer's; appends take a moment each.
  static constexpr int kLockWaitMilliseconds = 5000;

 private:
  bool AppendLocked(std::string_view line, std::string_view head);
  bool TurnOver();

  std::u16string path_, olderPath_;
  std::uint64_t limit_;
  CAppendFile file_;
  bool opened_ = false;  // Open was tried
  bool broken_ = false;  // a write failed, or the file could not be opened
};

}  // namespace pellorin
