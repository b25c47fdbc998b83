#include "cleanup/file_deletion.h"

namespace pellorin {

void DeleteOrScheduleFiles(IFileRemover& remover, const std::vector<std::u16string>& paths) {
  for (const std::u16string& path : paths) {
    // A file in use cannot go now; the system removes it before anyone can open it again.
    if (!remover.RemoveFile(path)) remover.RemoveFileAtRestart(path);
  }
}

}  // namespace pellorin
