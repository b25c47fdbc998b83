#include "cleanup/temp_cleaner.h"

#include "cleanup/protection_matcher.h"
#include "cleanup/temp_scan.h"

void CleanTempFolder(const SCleanupEnv& env, int minAgeDays) {
  std::vector<std::u16string> candidates;
  if (!ScanTempFolder(env, minAgeDays, candidates)) return;
  // No task list means no names, and then nothing is protected.
  std::vector<std::u16string> names;
  env.names.Collect(names);
  DeleteOrScheduleFiles(env.remover, SelectForDeletion(candidates, names));
}
