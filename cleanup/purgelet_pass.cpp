#include "cleanup/purgelet_pass.h"

#include "cleanup/file_deletion.h"
#include "cleanup/temp_scan.h"

namespace pellorin {

void RunCleanupIfDue(const SCleanupEnv& env, SCleanupPlan& plan, CPassRecorder* recorder) {
  if (!plan.cleanupRuns || !plan.key) return;
  // What it sets out to do is on record before anything is deleted.
  if (recorder != nullptr && plan.folderListed) recorder->Decision(plan);
  DeletionObserver after;
  if (recorder != nullptr) {
    after = [&](std::size_t index, const SDeletionResult& result) { recorder->Deletion(plan, index, result); };
  }
  // The file at a path may have been written again, or replaced, since it was listed.
  const StillAsJudged stillOld = [&](const SFileStamp& stamp) {
    return IsStillOld(stamp, plan.listedAt, plan.cleanTimeDays, env.clock);
  };
  plan.deletions = DeleteOrScheduleFiles(env.remover, plan.deleteOrder, stillOld, after);
  plan.key->WriteQword(kLastCleanTimeValue, static_cast<std::uint64_t>(plan.now));
  plan.key.reset();
  if (recorder != nullptr) recorder->End(plan);
}

void RunPurgeletPass(const SCleanupEnv& env, std::uint32_t processId, const SMachineLockState& passLock) {
  CPassRecorder recorder(env.journal, env.clock, processId);
  if (passLock.state != EMachineLock::Held) {
    SCleanupPlan none;
    none.passLock = passLock;
    recorder.Pass(none);
    return;
  }
  SCleanupPlan plan = PlanCleanup(env, EPlanScope::Pass);
  recorder.Pass(plan);
  RunCleanupIfDue(env, plan, &recorder);
}

}  // namespace pellorin
