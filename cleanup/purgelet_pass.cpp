#include "cleanup/clean_schedule.h"
#include "cleanup/free_space.h"
#include "cleanup/purgelet_app.h"

void RunPurgeletPass(const SCleanupEnv& env) {
  // Plenty of space: neither CleanTime nor the registry is looked at.
  if (!IsFreeSpaceLow(env)) return;
  RunCleanupIfDue(env, ReadCleanTime(env.settings));
}
