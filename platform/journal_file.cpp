#include "platform/journal_file.h"

#include <algorithm>

namespace pellorin {

bool CJournalFile::Append(std::string_view lines, std::string_view head) {
  if (broken_ || lines.size() > limit_) return false;
  if (!opened_) {
    opened_ = true;
    broken_ = !file_.Open(path_);
    if (broken_) return false;
  }
  if (!TakeLock()) {
    Keep(lines, head);
    return false;
  }
  // Let go also when making a line runs out of memory: the lock must never outlive the append.
  struct SUnlock {
    CAppendFile& file;
    ~SUnlock() { file.Unlock(); }
  } unlock{file_};
  bool appended = false;
  if (kept_.empty()) {
    appended = AppendLocked(lines, head);
  } else if (kept_.size() + lines.size() <= limit_) {
    // One write, as one block: where it turns the file over, the head the kept lines came
    // after goes first.
    kept_ += lines;
    appended = AppendLocked(kept_, keptHead_);
    kept_.clear();
  } else {
    appended = AppendLocked(kept_, keptHead_) && AppendLocked(lines, head);
    kept_.clear();
  }
  return appended;
}

bool CJournalFile::TakeLock() {
  const std::int64_t start = clock_.SteadyMilliseconds();
  for (std::int64_t waited = 0;;) {
    const CAppendFile::ELockTry got = file_.TryLock();
    if (got != CAppendFile::ELockTry::Held) return got == CAppendFile::ELockTry::Taken;
    if (onlyTries_) return false;
    if (waited >= kLockWaitMilliseconds) {
      onlyTries_ = true;
      return false;
    }
    waiter_.WaitMilliseconds(1);
    // At least the millisecond asked for, so that the wait ends whatever the clock says.
    waited = std::max(clock_.SteadyMilliseconds() - start, waited + 1);
  }
}

void CJournalFile::Keep(std::string_view lines, std::string_view head) {
  if (broken_ || kept_.size() + lines.size() > limit_) return;
  try {
    if (kept_.empty()) keptHead_.assign(head);
    kept_ += lines;
  } catch (...) {
    // Out of memory: these lines are lost, as they would be without the room to keep them.
    if (kept_.empty()) keptHead_.clear();
  }
}

bool CJournalFile::AppendLocked(std::string_view lines, std::string_view head) {
  std::uint64_t size = 0;
  // Another writer may have appended, or turned the file over, since this one last did.
  // Without the turn-over the bound would not hold: the lines are dropped, and the rest too.
  if (!file_.SizeNow(&size)) {
    broken_ = true;
  } else if (size > 0 && size + lines.size() > limit_) {
    // One write for the head and the lines, so that the head never stands without them.
    const bool withHead = !head.empty() && head.size() + lines.size() <= limit_;
    broken_ = !TurnOver() || !file_.Append(withHead ? std::string(head) + std::string(lines) : std::string(lines));
  } else if (!file_.Append(lines)) {
    broken_ = true;
  }
  return !broken_;
}

// Under the lock: the older file becomes a copy of this one, then this one is emptied. Should
// the writer die in between, the lines are in both files, never in neither. When the older file
// cannot be made (a folder in its place, held open by another program, no room left) this one
// is emptied all the same: that loses the lines it held, where keeping them would lose every
// line from now on, the newest ones.
bool CJournalFile::TurnOver() {
  CopyToOlder();
  return file_.Truncate();
}

void CJournalFile::CopyToOlder() {
  CAppendFile older;
  if (!older.Open(olderPath_) || !older.Truncate()) return;
  constexpr std::size_t kChunk = 65536;
  std::string buffer;
  bool copied = true;
  try {
    buffer.resize(kChunk);
  } catch (...) {
    copied = false;  // out of memory: no copy, as with no older file
  }
  std::size_t got = 0;
  for (std::uint64_t offset = 0; copied; offset += got) {
    copied = file_.ReadAt(offset, buffer.data(), kChunk, &got);
    if (!copied || got == 0) break;
    copied = older.Append(std::string_view(buffer.data(), got));
  }
  // A part of the file would end in part of a line, and show the passes it cuts as unfinished.
  if (!copied) older.Truncate();
}

}  // namespace pellorin
