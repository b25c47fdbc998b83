// One Purgelet pass: the decision (cleanup_plan.h), then carrying it out.
#pragma once

#include "cleanup/cleanup_env.h"
#include "cleanup/cleanup_plan.h"

namespace pellorin {

// The action: when the plan says a cleanup runs, deletes exactly its deletion list and then
// stores the time the plan took before it as LastCleanTime, whatever the deletion did (also
// with no folder to clean, or a task list that kept everything).
void RunCleanupIfDue(const SCleanupEnv& env, SCleanupPlan& plan);
// Decides and acts: when the temporary folder's drive is short of space, and the last cleanup
// is at least CleanTime days ago, cleans the folder and records the time.
void RunPurgeletPass(const SCleanupEnv& env);

}  // namespace pellorin
