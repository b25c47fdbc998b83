// The cleanup proper: old files of the temporary folder that no task refers to are deleted.
#pragma once

#include <string>
#include <vector>

#include "cleanup/cleanup_env.h"

// Lists the old files, spares those a task name protects, and deletes or schedules the rest.
// Without a temporary folder to list, the task list is not read at all.
void CleanTempFolder(const SCleanupEnv& env, int minAgeDays);
// Each path in order: DeleteFileW, and when that fails, deletion at the next system start.
// Failures of both are silent: the file stays.
void DeleteOrScheduleFiles(IFileRemover& remover, std::vector<std::u16string> paths);
