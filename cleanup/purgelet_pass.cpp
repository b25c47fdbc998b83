#include "cleanup/purgelet_pass.h"

#include "cleanup/file_deletion.h"

namespace pellorin {

void RunCleanupIfDue(const SCleanupEnv& env, SCleanupPlan& plan, CPassRecorder* recorder) {
  if (!plan.cleanupRuns || !plan.key) return;
  // What it sets out to do is on record before anything is deleted.
  if (recorder != nullptr && plan.folderListed) recorder->Decision(plan);
  DeletionObserver after;
  if (recorder != nullptr) {
    after = [&](std::size_t index, const SDeletionResult& result) { recorder->Deletion(plan, index, result); };
  }
  plan.deletions = DeleteOrScheduleFiles(env.remover, plan.deleteOrder, after);
  plan.key->WriteQword(kLastCleanTimeValue, static_cast<std::uint64_t>(plan.now));
  plan.key.reset();
  if (recorder != nullptr) recorder->End(plan);
}

void RunPurgeletPass(const SCleanupEnv& env, std::uint32_t processId) {
  SCleanupPlan plan = PlanCleanup(env, EPlanScope::Pass);
  CPassRecorder recorder(env.journal, env.clock, processId);
  recorder.Pass(plan);
  RunCleanupIfDue(env, plan, &recorder);
}

}  // namespace pellorin
