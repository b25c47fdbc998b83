#include "cleanup/purgelet_pass.h"

#include "cleanup/file_deletion.h"

namespace pellorin {

void RunCleanupIfDue(const SCleanupEnv& env, SCleanupPlan& plan) {
  if (!plan.cleanupRuns || !plan.key) return;
  plan.deletions = DeleteOrScheduleFiles(env.remover, plan.deleteOrder);
  plan.key->WriteQword(kLastCleanTimeValue, static_cast<std::uint64_t>(plan.now));
  plan.key.reset();
}

void RunPurgeletPass(const SCleanupEnv& env) {
  SCleanupPlan plan = PlanCleanup(env, EPlanScope::Pass);
  RunCleanupIfDue(env, plan);
}

}  // namespace pellorin
