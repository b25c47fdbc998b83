#include "platform/journal_file.h"

#include "platform/file_system.h"

namespace pellorin {

bool CJournalFile::Append(std::string_view line, std::string_view head) {
  if (broken_ || line.size() > limit_) return false;
  if (!opened_) {
    opened_ = true;
    broken_ = !file_.Open(path_);
    if (broken_) return false;
  }
  if (file_.Size() > 0 && file_.Size() + line.size() > limit_) {
    file_.Close();
    // Without the turn-over the bound would not hold: the line is dropped, and the rest too.
    broken_ = !MoveFileReplacing(path_, olderPath_) || !file_.Open(path_);
    if (broken_) return false;
    if (!head.empty() && file_.Size() == 0 && head.size() + line.size() <= limit_) {
      // One write, so that the head never stands without the line that needed it.
      if (!file_.Append(std::string(head) + std::string(line))) broken_ = true;
      return !broken_;
    }
  }
  if (!file_.Append(line)) broken_ = true;
  return !broken_;
}

}  // namespace pellorin
