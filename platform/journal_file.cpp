#include "platform/journal_file.h"

#include "platform/file_system.h"

namespace pellorin {

bool CJournalFile::Append(std::string_view line) {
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
  }
  if (!file_.Append(line)) broken_ = true;
  return !broken_;
}

}  // namespace pellorin
