// One Purgelet pass: the decision (cleanup_plan.h), then carrying it out.
#pragma once

#include "cleanup/cleanup_env.h"
#include "cleanup/cleanup_plan.h"
#include "cleanup/pass_journal.h"

namespace pellorin {

// The action: when the plan says a cleanup runs, deletes exactly its deletion list (each file
// only while it is still a file as old as the listing found it) and then
// stores the time the plan took before it as LastCleanTime, whatever the deletion did (also
// with no folder to clean, or a task list that kept everything). `recorder`, when given, hears
// the decision before the first deletion, each deletion as it is made, and the totals.
void RunCleanupIfDue(const SCleanupEnv& env, SCleanupPlan& plan, CPassRecorder* recorder = nullptr);
// Decides and acts: when the temporary folder's drive is short of space, and the last cleanup
// is at least CleanTime days ago, cleans the folder and records the time. Leaves its record in
// env.journal, when there is one. `processId` names the pass in the record. Unless this pass
// holds the machine's pass lock (another pass holds it, or the system would not make it), it
// reads, deletes and writes nothing and only records that it did not run, and why.
void RunPurgeletPass(const SCleanupEnv& env, std::uint32_t processId = 0, const SMachineLockState& passLock = {});

}  // namespace pellorin
