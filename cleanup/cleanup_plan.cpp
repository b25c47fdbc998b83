#include "cleanup/cleanup_plan.h"

#include "cleanup/clean_schedule.h"
#include "cleanup/exact_path.h"
#include "cleanup/protection_matcher.h"
#include "cleanup/whole_days.h"

namespace pellorin {

void PlanSchedule(const SCleanupEnv& env, SCleanupPlan& plan) {
  plan.scheduleRead = true;
  plan.cleanTimeDays = ReadCleanTime(env.settings, &plan.cleanTimeRead);
  plan.key = env.registry.OpenClientKey();
  plan.keyOpened = plan.key != nullptr;
  if (plan.keyOpened) plan.lastCleanTime = static_cast<std::int64_t>(plan.key->ReadQword(kLastCleanTimeValue));
  // Taken before the cleanup: the next interval starts when this one was decided.
  plan.now = env.clock.Now();
  // Without a key there is no last cleanup to count from, so `daysSince` stays 0 and `due` stays
  // false.
  if (!plan.keyOpened) return;
  plan.daysSince = DaysBetween(plan.lastCleanTime, plan.now);
  plan.due = IsCleanupDue(plan.lastCleanTime, plan.now, plan.cleanTimeDays);
}

STaskListOutcome CollectNames(const SCleanupEnv& env, SCleanupPlan& plan) {
  for (plan.taskListTries = 1;; ++plan.taskListTries) {
    // An earlier try may have appended names, so each try starts from an empty list.
    plan.names.clear();
    const STaskListOutcome outcome = env.names.Collect(plan.names);
    // The last try returns without waiting: 4 tries, 400 ms apart, wait 3 times, 1200 ms in all.
    if (outcome.state != ETaskListState::Unreadable || !MayChangeSoon(outcome.reason) ||
        plan.taskListTries == kTaskListTries) {
      return outcome;
    }
    env.waiter.WaitMilliseconds(kTaskListRetryMilliseconds);
  }
}

EEntryFate FateOf(const SCleanupEnv& env, const SCleanupPlan& plan, const CProtectionMatcher& matcher, EEntryKind kind,
                  SPlannedEntry& entry) {
  // Whatever the listing says of it, it says of a file elsewhere.
  if (!IsSingleFileName(entry.name)) return EEntryFate::InvalidName;
  // Settled before the task list is looked at, so a young file stays Young even beside a damaged
  // list.
  switch (kind) {
    case EEntryKind::Subfolder: return EEntryFate::Subfolder;
    case EEntryKind::Undated: return EEntryFate::Undated;
    case EEntryKind::Young: return EEntryFate::Young;
    case EEntryKind::Old: break;
  }
  // Only a list read whole says which files no task needs: a damaged or unreadable one may
  // hide the tasks of live downloads.
  if (plan.taskList->state != ETaskListState::Read && plan.taskList->state != ETaskListState::Absent) {
    return EEntryFate::KeptByTaskList;
  }
  entry.keptByName = matcher.FirstProtectingName(entry.path);
  // Index 0 is a match too; only a negative index means that no name protects the file.
  if (entry.keptByName >= 0) return EEntryFate::KeptByName;
  std::optional<std::u16string> exact = ExactDeletePath(plan.space.tempDir, entry.name, entry.path);
  // Asked by the path the deletion would get: the listed one may be too long to reach it.
  if (env.journal != nullptr && env.journal->IsJournalFile(exact.value_or(entry.path))) {
    // Decided before Unreachable, so a journal file without an exact path still gets this fate.
    return EEntryFate::KeptAsJournal;
  }
  if (!exact) return EEntryFate::Unreachable;
  entry.deletePath = std::move(*exact);
  return EEntryFate::Delete;
}

void PlanTempFolder(const SCleanupEnv& env, SCleanupPlan& plan) {
  std::vector<SListedEntry> listed;
  // The `&&` keeps the scan from running on a TempDir that is not Set; `listedAt` then stays 0.
  plan.folderListed = plan.space.tempDirState == ETempDirState::Set &&
                      ScanTempFolder(env, plan.space.tempDir, plan.cleanTimeDays, listed, &plan.listedAt);
  // Nothing to clean: the task list is not read at all.
  if (!plan.folderListed) return;
  // Must come before the matcher and the loop: the matcher is built from these names, and FateOf
  // dereferences `plan.taskList`.
  plan.taskList = CollectNames(env, plan);
  const CProtectionMatcher matcher(plan.names);
  plan.entries.reserve(listed.size());
  plan.deleteOrder.reserve(listed.size());
  plan.deleteSizes.reserve(listed.size());
  for (SListedEntry& item : listed) {
    SPlannedEntry entry;
    entry.name = std::move(item.name);
    entry.path = std::move(item.path);
    entry.ageDays = item.verdict.ageDays;
    entry.size = item.size;
    entry.fate = FateOf(env, plan, matcher, item.verdict.kind, entry);
    if (entry.fate == EEntryFate::Delete) {
      // Copied, because the entry keeps its own path. Order and sizes grow together, so one index
      // means the same file in both.
      plan.deleteOrder.push_back(entry.deletePath);
      plan.deleteSizes.push_back(entry.size);
      plan.deleteBytes += entry.size;
    }
    plan.entries.push_back(std::move(entry));
  }
}

SCleanupPlan PlanCleanup(const SCleanupEnv& env, EPlanScope scope) {
  SCleanupPlan plan;
  plan.scope = scope;
  const bool pass = scope == EPlanScope::Pass;
  // Plenty of space: neither CleanTime nor the registry is looked at.
  IsFreeSpaceLow(env, &plan.space);
  if (!plan.space.low && pass) return plan;
  PlanSchedule(env, plan);
  // A preview can fill `deleteOrder` while this is false, so that list alone does not say that a
  // cleanup runs.
  plan.cleanupRuns = plan.space.low && plan.keyOpened && plan.due;
  if (!plan.cleanupRuns && pass) return plan;
  PlanTempFolder(env, plan);
  return plan;
}

EPassOutcome PassOutcomeOf(const SCleanupPlan& plan) {
  if (plan.passLock.state == EMachineLock::HeldElsewhere) return EPassOutcome::AnotherPassRunning;
  if (plan.passLock.state == EMachineLock::Unavailable) return EPassOutcome::PassLockUnavailable;
  if (!plan.space.low) return EPassOutcome::SpaceNotLow;
  if (!plan.keyOpened) return EPassOutcome::NoClientKey;
  if (!plan.due) return EPassOutcome::NotDue;
  if (!plan.folderListed) return EPassOutcome::NoTempDir;
  return EPassOutcome::Ran;
}

const char* PassOutcomeName(EPassOutcome outcome) {
  switch (outcome) {
    case EPassOutcome::AnotherPassRunning: return "anotherPassRunning";
    case EPassOutcome::PassLockUnavailable: return "passLockUnavailable";
    case EPassOutcome::SpaceNotLow: return "spaceNotLow";
    case EPassOutcome::NoClientKey: return "noClientKey";
    case EPassOutcome::NotDue: return "notDue";
    case EPassOutcome::NoTempDir: return "noTempDir";
    case EPassOutcome::Ran: return "ran";
  }
  return "?";
}

const char* PassOutcomeName(const SCleanupPlan& plan) { return PassOutcomeName(PassOutcomeOf(plan)); }

const char* EntryFateName(EEntryFate fate) {
  switch (fate) {
    case EEntryFate::Subfolder: return "subfolder";
    case EEntryFate::InvalidName: return "invalidName";
    case EEntryFate::Undated: return "undated";
    case EEntryFate::Young: return "young";
    case EEntryFate::KeptByName: return "keptByName";
    case EEntryFate::KeptByTaskList: return "keptByTaskList";
    case EEntryFate::KeptAsJournal: return "keptAsJournal";
    case EEntryFate::Unreachable: return "unreachable";
    case EEntryFate::Delete: return "delete";
  }
  return "?";
}

}  // namespace pellorin
