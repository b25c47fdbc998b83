// Whole lines appended to a file that is kept under a size bound: when an append would take the
// file past the bound, the file first becomes the older file (replacing the previous one) and a
// new file starts. A line never spans two files, and the two hold at most twice the bound.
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

  // Appends `line` (its '\n' included), opening the file at the first call. When the line
  // turns the file over, `head` (whole lines) goes first in the new file, where the bound lets
  // it. False when the line did not go: the file cannot be opened or turned over, the line
  // alone is larger than the bound, or a write failed. After a failed write the file may end in
  // part of a line, so nothing more is written through this object.
  bool Append(std::string_view line, std::string_view head = {});

 private:
  std::u16string path_, olderPath_;
  std::uint64_t limit_;
  CAppendFile file_;
  bool opened_ = false;  // Open was tried
  bool broken_ = false;  // a write failed, or the file could not be opened
};

}  // namespace pellorin
