// Deleting the files a cleanup chose.
#pragma once

#include <string>
#include <vector>

#include "platform/file_remover.h"

namespace pellorin {

// Each path in order: DeleteFileW, and when that fails, deletion at the next system start.
// Failures of both are silent: the file stays.
void DeleteOrScheduleFiles(IFileRemover& remover, const std::vector<std::u16string>& paths);

}  // namespace pellorin
