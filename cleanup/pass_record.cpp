#include "cleanup/pass_record.h"

#include <iterator>

namespace pellorin {

STaskListFields TaskListFieldsOf(const SCleanupPlan& plan) {
  STaskListFields f;
  f.taskList = plan.taskList ? TaskListStateName(plan.taskList->state) : "notRead";
  if (plan.taskList && plan.taskList->reason != ETaskListReason::None) {
    f.taskListReason = TaskListReasonName(plan.taskList->reason);
  }
  if (plan.taskList && plan.taskList->systemError != 0) f.taskListError = plan.taskList->systemError;
  f.taskListTries = static_cast<std::uint64_t>(plan.taskListTries);
  return f;
}

SPassRecord PassRecordOf(const SCleanupPlan& plan) {
  SPassRecord r;
  r.outcome = PassOutcomeName(plan);
  r.thresholdBytes = plan.space.thresholdBytes;
  r.freeBytes = plan.space.freeBytes;
  if (plan.scheduleRead) r.cleanTimeDays = plan.cleanTimeDays;
  if (plan.keyOpened) {
    r.lastCleanTime = plan.lastCleanTime;
    r.daysSince = plan.daysSince;
  }
  if (plan.passLock.state == EMachineLock::Held) {  // else not read
    r.tempDir = plan.space.tempDir;
    r.tempDirState = TempDirStateName(plan.space.tempDirState);
  } else if (plan.passLock.state == EMachineLock::Unavailable) {
    r.lockError = plan.passLock.systemError;
  }
  return r;
}

SDecisionRecord DecisionRecordOf(const SCleanupPlan& plan) {
  SDecisionRecord r;
  static_cast<STaskListFields&>(r) = TaskListFieldsOf(plan);
  r.names = plan.names.size();
  SFateCounts fates;
  fates.byFate.fill(0);
  for (const SPlannedEntry& e : plan.entries) ++*fates.byFate[static_cast<std::size_t>(e.fate)];
  r.fates = fates;
  r.deleteFiles = plan.deleteOrder.size();
  r.deleteBytes = plan.deleteBytes;
  return r;
}

namespace {

// The order a record names the fates in: a fate added later comes last.
constexpr EEntryFate kFatesInRecord[] = {EEntryFate::Subfolder,      EEntryFate::Undated,       EEntryFate::Young,
                                         EEntryFate::KeptByName,     EEntryFate::KeptByTaskList, EEntryFate::KeptAsJournal,
                                         EEntryFate::Unreachable,    EEntryFate::Delete,         EEntryFate::InvalidName};
static_assert(std::size(kFatesInRecord) == kEntryFateCount, "every fate has its place in the record");

}  // namespace

Json SJsonValue<SFateCounts>::Write(const SFateCounts& counts) {
  Json object = Json::object();
  for (const EEntryFate fate : kFatesInRecord) {
    object[EntryFateName(fate)] =
        SJsonValue<std::optional<std::uint64_t>>::Write(counts.byFate[static_cast<std::size_t>(fate)]);
  }
  return object;
}

bool SJsonValue<SFateCounts>::Read(const Json& json, SFateCounts& counts, const std::string&, std::string& why) {
  if (!json.is_object()) return false;
  for (std::size_t i = 0; i < kEntryFateCount; ++i) {
    const char* name = EntryFateName(static_cast<EEntryFate>(i));
    const auto found = json.find(name);
    if (found == json.end()) continue;
    std::uint64_t count = 0;
    if (!SJsonValue<std::uint64_t>::Read(*found, count, name, why)) {
      why = QuotedName(name) + " is not " + SJsonValue<std::uint64_t>::Kind();
      return false;
    }
    counts.byFate[i] = count;
  }
  return true;
}

}  // namespace pellorin
