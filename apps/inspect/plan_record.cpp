#include "apps/inspect/plan_record.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pellorin {

namespace {

// The number the text form shows, not the float's every binary digit.
std::optional<double> Gigabytes(float gigabytes) {
  if (!std::isfinite(gigabytes)) return std::nullopt;
  return std::strtod(GigabytesText(gigabytes).c_str(), nullptr);
}

}  // namespace

std::string GigabytesText(float gigabytes) {
  char text[64];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(gigabytes));
  return text;
}

bool IsCandidate(EEntryFate fate) {
  return fate != EEntryFate::Subfolder && fate != EEntryFate::Undated && fate != EEntryFate::Young &&
         fate != EEntryFate::InvalidName;
}

SPlanRecord PlanRecordOf(const SCleanupPlan& plan, const std::optional<std::u16string>& settingsFile,
                         const char* lastCleanTimeFrom) {
  const SFreeSpaceCheck& space = plan.space;
  SPlanRecord r;
  r.settingsFile = settingsFile;
  r.cleanSpace = {space.cleanSpaceText, Gigabytes(space.gigabytes), space.thresholdBytes};
  r.tempDir = space.tempDir;
  r.tempDirState = TempDirStateName(space.tempDirState);
  r.driveRoot = space.driveRoot;
  r.freeBytes = space.freeBytes;
  r.spaceLow = space.low;
  r.cleanTime = {plan.cleanTimeRead, plan.cleanTimeDays};
  r.now = plan.now;
  if (plan.keyOpened) {
    r.lastCleanTime = plan.lastCleanTime;
    r.daysSince = plan.daysSince;
  }
  if (lastCleanTimeFrom != nullptr) r.lastCleanTimeFrom = lastCleanTimeFrom;
  r.due = plan.due;
  r.cleanupWouldRun = plan.cleanupRuns;
  r.folderListed = plan.folderListed;
  r.taskListRead = plan.taskList && (plan.taskList->state == ETaskListState::Read ||
                                     plan.taskList->state == ETaskListState::Damaged);
  static_cast<STaskListFields&>(r) = TaskListFieldsOf(plan);
  r.protectedNames = plan.names;
  for (const SPlannedEntry& e : plan.entries) {
    if (!IsCandidate(e.fate)) {
      r.skipped.push_back({e.path, EntryFateName(e.fate), std::nullopt});
      if (e.fate == EEntryFate::Young) r.skipped.back().ageDays = e.ageDays;
      continue;
    }
    SPlanCandidate c{e.path, e.ageDays, e.size, std::nullopt, std::nullopt, EntryFateName(e.fate), std::nullopt};
    if (e.fate == EEntryFate::KeptByName) {
      c.keptBy = plan.names[static_cast<std::size_t>(e.keptByName)];
      c.keptByIndex = e.keptByName;
    }
    if (e.fate == EEntryFate::Delete) {
      c.deletePath = e.deletePath;
      r.deleteOrder.push_back(e.path);
    }
    r.candidates.push_back(std::move(c));
  }
  r.deletePaths = plan.deleteOrder;
  r.deleteBytes = plan.deleteBytes;
  return r;
}

}  // namespace pellorin
