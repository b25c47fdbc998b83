#include "platform/journal_file.h"

#include <memory>

namespace pellorin {

bool CJournalFile::Append(std::string_view line, std::string_view head) {
  if (broken_ || line.size() > limit_) return false;
  if (!opened_) {
    opened_ = true;
    broken_ = !file_.Open(path_);
    if (broken_) return false;
  }
  // Only this line is lost: the next may find the lock free.
  if (!file_.Lock(kLockWaitMilliseconds)) return false;
  const bool appended = AppendLocked(line, head);
  file_.Unlock();
  return appended;
}

bool CJournalFile::AppendLocked(std::string_view line, std::string_view head) {
  std::uint64_t size = 0;
  // Another writer may have appended, or turned the file over, since this one last did.
  // Without the turn-over the bound would not hold: the line is dropped, and the rest too.
  if (!file_.SizeNow(&size)) {
    broken_ = true;
  } else if (size > 0 && size + line.size() > limit_) {
    // One write for the head and the line, so that the head never stands without it.
    const bool withHead = !head.empty() && head.size() + line.size() <= limit_;
    broken_ = !TurnOver() || !file_.Append(withHead ? std::string(head) + std::string(line) : std::string(line));
  } else if (!file_.Append(line)) {
    broken_ = true;
  }
  return !broken_;
}

// Under the lock: the older file becomes a copy of this one, then this one is emptied. Should
// the pass die in between, the lines are in both files, never in neither.
bool CJournalFile::TurnOver() {
  CAppendFile older;
  if (!older.Open(olderPath_) || !older.Truncate()) return false;
  constexpr std::size_t kChunk = 65536;
  const std::unique_ptr<char[]> buffer(new char[kChunk]);
  std::uint64_t offset = 0;
  for (std::size_t got = 0;; offset += got) {
    if (!file_.ReadAt(offset, buffer.get(), kChunk, &got)) return false;
    if (got == 0) break;
    if (!older.Append(std::string_view(buffer.get(), got))) return false;
  }
  return file_.Truncate();
}

}  // namespace pellorin
