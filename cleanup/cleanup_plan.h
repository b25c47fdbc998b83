// The decision of one Purgelet pass, as one record: what it read, what it found and what it
// will delete. The pass carries the record out (purgelet_pass.h); purgelet-inspect shows it.
// Both read the same record, so the preview names exactly what the pass deletes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cleanup/cleanup_env.h"
#include "cleanup/file_deletion.h"
#include "cleanup/free_space.h"
#include "cleanup/temp_scan.h"
#include "platform/machine_lock.h"

namespace pellorin {

enum class EPlanScope {
  Pass,     // stops where the pass stops, so it reads exactly what the pass reads
  Preview,  // goes on past those stops, to show what a due pass would do with the folder
};

enum class EEntryFate {
  Subfolder,       // never looked into
  InvalidName,     // a name no file of this folder can have (empty, "." or "..", or holding a
                   // '\' or '/'): joined to the folder it would lead to another file
  Undated,         // a last-write time that cannot be converted: left alone
  Young,           // younger than CleanTime days
  KeptByName,      // old, and a task's name occurs in its path
  KeptByTaskList,  // old, but the task list was there and could not be read whole
  KeptAsJournal,   // old, but one of the pass journal's own files (TempDir names its folder)
  Unreachable,     // old and unprotected, but no path reaches exactly this file: a name the
                   // system would read otherwise (a trailing dot or space, a device name, a
                   // long path) in a folder that has no literal form
  Delete,          // deleted, or scheduled for deletion at the next system start
};
// How many fates there are (Delete stays the last), for tables by fate.
inline constexpr std::size_t kEntryFateCount = static_cast<std::size_t>(EEntryFate::Delete) + 1;

struct SPlannedEntry {
  std::u16string name;
  std::u16string path;  // folder + "\" + name, as the matching sees it
  EEntryFate fate = EEntryFate::Subfolder;
  std::int64_t ageDays = 0;     // for Young and every old file
  std::uint64_t size = 0;       // in bytes, as listed
  int keptByName = -1;          // KeptByName: the index of the first name that occurs in the path
  std::u16string deletePath;    // Delete: what the deletion calls get (path, or its \\?\ form)
};

// How often, and how far apart, a task list that cannot be opened is tried: the client holds
// it open only while it writes it. Reasons a wait cannot change are not tried again.
inline constexpr int kTaskListTries = 4;
inline constexpr int kTaskListRetryMilliseconds = 400;

struct SCleanupPlan {
  EPlanScope scope = EPlanScope::Pass;

  // The free-space test, always made.
  SFreeSpaceCheck space;

  // The schedule: read when space is low (always in a preview).
  bool scheduleRead = false;
  int cleanTimeRead = 0;  // "CleanTime" as the file gave it
  int cleanTimeDays = 0;  // clamped
  bool keyOpened = false;
  std::int64_t lastCleanTime = 0;  // with the key: 0 when never cleaned
  std::int64_t now = 0;            // taken before the cleanup; the new LastCleanTime
  std::int64_t daysSince = 0;      // with the key
  bool due = false;

  // The temporary folder: listed when a cleanup is due (always in a preview) and "TempDir" is
  // set, whole (space.tempDirState).
  bool folderListed = false;
  std::int64_t listedAt = 0;           // the "now" the ages count from; the deletion judges by it again
  std::vector<SPlannedEntry> entries;  // listing order, "." and ".." left out

  // The task list: read only when the folder was listed.
  std::optional<STaskListOutcome> taskList;
  int taskListTries = 0;
  std::vector<std::u16string> names;  // the protected names, one per task link

  // The outcome: a cleanup runs when space is low, the key opened and the run is due. It then
  // deletes the Delete entries, in listing order, and stores `now` as LastCleanTime.
  bool cleanupRuns = false;
  std::vector<std::u16string> deleteOrder;  // the deletePath of every Delete entry, in order
  std::vector<std::uint64_t> deleteSizes;   // beside deleteOrder: each file's size as listed
  std::uint64_t deleteBytes = 0;            // their sum: what the deletion would free
  // What each deletion did, beside deleteOrder; filled by the action, empty in a preview.
  std::vector<SDeletionResult> deletions;

  // Open from the schedule's read to the stamp, as the pass keeps it.
  std::unique_ptr<IClientKey> key;

  // The machine's pass lock as this pass found it. Held by another pass, or not to be had at
  // all: this one read nothing and did nothing.
  SMachineLockState passLock;
};

// The decision: reads what the pass reads, in the pass's order. Free space first; when it is
// not low nothing else is read (in the Pass scope). Then CleanTime and the client's key: no key,
// no cleanup. When due, the temporary folder is listed; without one the task list is not read.
// Then the task list, tried again shortly while it cannot be opened, decides: an absent list
// protects nothing, a read one protects by name, an unreadable or damaged one protects all.
// A "TempDir" that came back cut, or from a settings file nobody could locate, is no folder.
SCleanupPlan PlanCleanup(const SCleanupEnv& env, EPlanScope scope);

class CProtectionMatcher;

// The steps of PlanCleanup, in its order; each fills its part of the record.
//
// CleanTime (clamped), the client's key and LastCleanTime (missing reads 0), and "now", taken
// before the cleanup: the next interval starts when this one was decided. No key: not due.
void PlanSchedule(const SCleanupEnv& env, SCleanupPlan& plan);
// Lists the folder when "TempDir" is Set (never a cut one, nor one without a settings file); only
// a listed folder has its task list read. Every entry gets its fate, and the Delete entries
// make the deletion order, in listing order.
void PlanTempFolder(const SCleanupEnv& env, SCleanupPlan& plan);
// The task list's names. Tried again, kTaskListTries times kTaskListRetryMilliseconds apart,
// only while it is Unreadable for a reason a moment may change (MayChangeSoon): the client
// holds the list open while it writes it.
STaskListOutcome CollectNames(const SCleanupEnv& env, SCleanupPlan& plan);
// One entry's fate. A name that is no name of this folder first, whatever the listing says of
// it; then subfolder, undated, young; of the old files, only a task list read whole (or absent)
// lets a file go: a damaged or unreadable one keeps them all; then the first protecting name,
// the journal's own files (asked by the path the deletion would get), and a name no path
// reaches exactly. Sets entry.keptByName and entry.deletePath.
EEntryFate FateOf(const SCleanupEnv& env, const SCleanupPlan& plan, const CProtectionMatcher& matcher, EEntryKind kind,
                  SPlannedEntry& entry);

// Where a pass stopped, or that it ran.
enum class EPassOutcome {
  AnotherPassRunning,   // another pass held the lock: nothing was read, deleted or written
  PassLockUnavailable,  // the system would not make the lock: nothing was read, deleted or
                        // written either, since no other pass could be kept out
  SpaceNotLow,
  NoClientKey,
  NotDue,
  NoTempDir,  // due, but no folder was listed
  Ran,
};
EPassOutcome PassOutcomeOf(const SCleanupPlan& plan);
// The outcome's name in records and tools ("spaceNotLow", ..., "ran").
const char* PassOutcomeName(EPassOutcome outcome);
const char* PassOutcomeName(const SCleanupPlan& plan);
// The fate's name in records and tools ("keptByName", ...).
const char* EntryFateName(EEntryFate fate);

}  // namespace pellorin
