// The JSON form of `purgelet-inspect plan --json`, described once: the pass's decision
// (cleanup/cleanup_plan.h) as one object. Candidates are the old files; `deleteOrder` lists them
// by the path they were listed with, `deletePaths` as the deletion calls get them (a \\?\ form
// for a name ending in a dot or a space, a device name such as CON, or a path of 260 characters
// or more). Both are shown whether or not a cleanup is due. Text of the system (paths, names)
// is a JSON string, or platform/text/json_text.h's object where it holds a lone surrogate.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "cleanup/cleanup_plan.h"
#include "cleanup/pass_record.h"
#include "platform/text/json_record.h"

namespace pellorin {

struct SPlanCleanSpace {
  std::u16string text;                          // as read, default "1.5"
  std::optional<double> gigabytes;              // parsed and clamped (9 digits); null when not finite
  std::optional<std::uint64_t> thresholdBytes;  // null: beyond range, every drive is short
  friend bool operator==(const SPlanCleanSpace&, const SPlanCleanSpace&) = default;
};
constexpr auto JsonFields(const SPlanCleanSpace*) {
  return std::tuple{Needed("text", &SPlanCleanSpace::text), Field("gigabytes", &SPlanCleanSpace::gigabytes),
                    Field("thresholdBytes", &SPlanCleanSpace::thresholdBytes)};
}

struct SPlanCleanTime {
  std::int64_t read = 0;  // "CleanTime" as the file gave it
  std::int64_t days = 0;  // clamped
  friend bool operator==(const SPlanCleanTime&, const SPlanCleanTime&) = default;
};
constexpr auto JsonFields(const SPlanCleanTime*) {
  return std::tuple{Needed("read", &SPlanCleanTime::read), Needed("days", &SPlanCleanTime::days)};
}

// An old file, and what becomes of it.
struct SPlanCandidate {
  std::u16string path;  // as listed: folder + "\" + name
  std::int64_t ageDays = 0;
  std::uint64_t size = 0;
  std::optional<std::u16string> keptBy;       // keptByName: the name that occurs in the path
  std::optional<std::int64_t> keptByIndex;    // and its index in protectedNames
  std::string verdict;                        // EntryFateName: delete, keptByName, keptByTaskList, ...
  std::optional<std::u16string> deletePath;   // delete: what the deletion calls get
  friend bool operator==(const SPlanCandidate&, const SPlanCandidate&) = default;
};
constexpr auto JsonFields(const SPlanCandidate*) {
  return std::tuple{Needed("path", &SPlanCandidate::path),         Needed("ageDays", &SPlanCandidate::ageDays),
                    Needed("size", &SPlanCandidate::size),         Field("keptBy", &SPlanCandidate::keptBy),
                    Field("keptByIndex", &SPlanCandidate::keptByIndex), Needed("verdict", &SPlanCandidate::verdict),
                    Field("deletePath", &SPlanCandidate::deletePath)};
}

// An entry that is no candidate: young, a subfolder, undated, or of an invalid name.
struct SPlanSkipped {
  std::u16string path;
  std::string reason;                   // EntryFateName
  std::optional<std::int64_t> ageDays;  // young ones
  friend bool operator==(const SPlanSkipped&, const SPlanSkipped&) = default;
};
constexpr auto JsonFields(const SPlanSkipped*) {
  return std::tuple{Needed("path", &SPlanSkipped::path), Needed("reason", &SPlanSkipped::reason),
                    Field("ageDays", &SPlanSkipped::ageDays)};
}

// The task list's fields (why it is absent or unreadable, the system's error code) stand among
// the plan's own.
struct SPlanRecord : STaskListFields {
  // None when this program's own path came back cut: then, as for Purgelet, there is no
  // settings file.
  std::optional<std::u16string> settingsFile;
  SPlanCleanSpace cleanSpace;
  std::u16string tempDir;
  std::string tempDirState;  // TempDirStateName: set, empty, cut, noSettings
  std::u16string driveRoot;
  std::optional<std::uint64_t> freeBytes;  // none: the system could not tell
  bool spaceLow = false;
  SPlanCleanTime cleanTime;
  std::int64_t now = 0;
  std::optional<std::int64_t> lastCleanTime;    // none without a client key
  std::optional<std::string> lastCleanTimeFrom;  // "registry" or "option"
  std::optional<std::int64_t> daysSince;
  bool due = false;
  bool cleanupWouldRun = false;
  bool folderListed = false;
  bool taskListRead = false;  // opened: read or damaged
  std::vector<std::u16string> protectedNames;
  std::vector<SPlanCandidate> candidates;
  std::vector<SPlanSkipped> skipped;
  std::vector<std::u16string> deleteOrder, deletePaths;
  std::uint64_t deleteBytes = 0;
  friend bool operator==(const SPlanRecord&, const SPlanRecord&) = default;
};

constexpr auto JsonFields(const SPlanRecord*) {
  return std::tuple_cat(
      std::tuple{
      Field("settingsFile", &SPlanRecord::settingsFile),  Needed("cleanSpace", &SPlanRecord::cleanSpace),
      Needed("tempDir", &SPlanRecord::tempDir),           Needed("tempDirState", &SPlanRecord::tempDirState),
      Needed("driveRoot", &SPlanRecord::driveRoot),       Field("freeBytes", &SPlanRecord::freeBytes),
      Needed("spaceLow", &SPlanRecord::spaceLow),         Needed("cleanTime", &SPlanRecord::cleanTime),
      Needed("now", &SPlanRecord::now),                   Field("lastCleanTime", &SPlanRecord::lastCleanTime),
      Field("lastCleanTimeFrom", &SPlanRecord::lastCleanTimeFrom), Field("daysSince", &SPlanRecord::daysSince),
      Needed("due", &SPlanRecord::due),                   Needed("cleanupWouldRun", &SPlanRecord::cleanupWouldRun),
      Needed("folderListed", &SPlanRecord::folderListed), Needed("taskListRead", &SPlanRecord::taskListRead)},
      TaskListJsonFields(),
      std::tuple{
      Needed("protectedNames", &SPlanRecord::protectedNames), Needed("candidates", &SPlanRecord::candidates),
      Needed("skipped", &SPlanRecord::skipped),           Needed("deleteOrder", &SPlanRecord::deleteOrder),
      Needed("deletePaths", &SPlanRecord::deletePaths),   Needed("deleteBytes", &SPlanRecord::deleteBytes)});
}

// "CleanSpace" in gigabytes, to 9 significant digits.
std::string GigabytesText(float gigabytes);
// The old files that a pass weighs are candidates; the other entries it leaves alone whatever
// their age (a name of no file of the folder says nothing of the file its path would reach).
bool IsCandidate(EEntryFate fate);

SPlanRecord PlanRecordOf(const SCleanupPlan& plan, const std::optional<std::u16string>& settingsFile,
                         const char* lastCleanTimeFrom);

}  // namespace pellorin
