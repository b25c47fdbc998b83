// The records of Purgelet's journal, each described once: the pass writes its lines from these
// tables (pass_journal.h) and purgelet-inspect history reads them back through the same ones.
// docs/cleanup.md shows them.
//
// A line is one JSON object: the head (SRecordHead) and then the fields of its event's record.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "cleanup/cleanup_plan.h"
#include "platform/text/json_record.h"

namespace pellorin {

// The head of every line.
struct SRecordHead {
  std::int64_t time = 0;    // UTC seconds
  std::int64_t offset = 0;  // the local zone's offset from UTC at that time, in seconds, east positive
  std::string pass;         // "<UTC seconds at its first record>-<process id>", on every line of one pass
  std::string event;        // which record follows: the kEvent of one below
  friend bool operator==(const SRecordHead&, const SRecordHead&) = default;
};
constexpr auto JsonFields(const SRecordHead*) {
  return std::tuple{Needed("time", &SRecordHead::time), Needed("offset", &SRecordHead::offset),
                    Needed("pass", &SRecordHead::pass), Needed("event", &SRecordHead::event)};
}

// The task list as the decision found it; the plan shows the same fields.
struct STaskListFields {
  std::string taskList;                        // TaskListStateName, or "notRead"
  std::optional<std::string> taskListReason;   // TaskListReasonName, where there is a reason
  std::optional<std::int64_t> taskListError;   // the system's error code, where it gave one
  std::optional<std::uint64_t> taskListTries;  // how often it was tried
  friend bool operator==(const STaskListFields&, const STaskListFields&) = default;
};
constexpr auto TaskListJsonFields() {
  return std::tuple{Needed("taskList", &STaskListFields::taskList),
                    Field("taskListReason", &STaskListFields::taskListReason),
                    Field("taskListError", &STaskListFields::taskListError),
                    Field("taskListTries", &STaskListFields::taskListTries)};
}
STaskListFields TaskListFieldsOf(const SCleanupPlan& plan);

// Once per run, always, once the pass has decided. Null where the pass did not read a value.
struct SPassRecord {
  static constexpr const char* kEvent = "pass";
  std::string outcome;  // PassOutcomeName
  std::optional<std::uint64_t> thresholdBytes, freeBytes;
  std::optional<std::int64_t> cleanTimeDays, lastCleanTime, daysSince;
  std::optional<std::u16string> tempDir;
  std::optional<std::string> tempDirState;  // TempDirStateName
  // passLockUnavailable: the system's error code for the lock it would not make. Missing
  // otherwise.
  std::optional<std::int64_t> lockError;
  friend bool operator==(const SPassRecord&, const SPassRecord&) = default;
};
constexpr auto JsonFields(const SPassRecord*) {
  return std::tuple{Needed("outcome", &SPassRecord::outcome),
                    Field("thresholdBytes", &SPassRecord::thresholdBytes),
                    Field("freeBytes", &SPassRecord::freeBytes),
                    Field("cleanTimeDays", &SPassRecord::cleanTimeDays),
                    Field("lastCleanTime", &SPassRecord::lastCleanTime),
                    Field("daysSince", &SPassRecord::daysSince),
                    Field("tempDir", &SPassRecord::tempDir),
                    Field("tempDirState", &SPassRecord::tempDirState),
                    Sparse("lockError", &SPassRecord::lockError)};
}
SPassRecord PassRecordOf(const SCleanupPlan& plan);

// How many entries of the folder met each fate, by EntryFateName, in the order of EEntryFate.
struct SFateCounts {
  std::array<std::optional<std::uint64_t>, kEntryFateCount> byFate;
  friend bool operator==(const SFateCounts&, const SFateCounts&) = default;
};
template <>
struct SJsonValue<SFateCounts> {
  static std::string Kind() { return "an object"; }
  static std::string Kinds() { return "objects"; }
  static Json Write(const SFateCounts& counts);
  static bool Read(const Json& json, SFateCounts& counts, const std::string& where, std::string& why);
};

// When the folder was listed, before the first deletion.
struct SDecisionRecord : STaskListFields {
  static constexpr const char* kEvent = "decision";
  std::optional<std::uint64_t> names;  // how many names the task list gave
  std::optional<SFateCounts> fates;
  std::optional<std::uint64_t> deleteFiles, deleteBytes;
  // Files to delete that the `planned` records leave out: a pass that would list more than the
  // journal keeps lists the first ones only. Missing when none are left out.
  std::optional<std::uint64_t> unlisted;
  friend bool operator==(const SDecisionRecord&, const SDecisionRecord&) = default;
};
constexpr auto JsonFields(const SDecisionRecord*) {
  return std::tuple_cat(TaskListJsonFields(),
                        std::tuple{Field("names", &SDecisionRecord::names), Field("fates", &SDecisionRecord::fates),
                                   Field("deleteFiles", &SDecisionRecord::deleteFiles),
                                   Field("deleteBytes", &SDecisionRecord::deleteBytes),
                                   Sparse("unlisted", &SDecisionRecord::unlisted)});
}
SDecisionRecord DecisionRecordOf(const SCleanupPlan& plan);

// One file to delete: its name in TempDir, and its size as listed.
struct SFileToDelete {
  std::u16string name;
  std::uint64_t size = 0;
  friend bool operator==(const SFileToDelete&, const SFileToDelete&) = default;
};
constexpr auto JsonFields(const SFileToDelete*) {
  return std::tuple{Needed("name", &SFileToDelete::name), Needed("size", &SFileToDelete::size)};
}

// Right after the decision: the files it will delete, in deletion order, a bounded number a
// record.
struct SPlannedRecord {
  static constexpr const char* kEvent = "planned";
  std::optional<std::uint64_t> first;  // the index of its first file in the deletion order
  std::vector<SFileToDelete> files;
  friend bool operator==(const SPlannedRecord&, const SPlannedRecord&) = default;
};
constexpr auto JsonFields(const SPlannedRecord*) {
  return std::tuple{Field("first", &SPlannedRecord::first), Needed("files", &SPlannedRecord::files)};
}

// After each deletion call. The name is the file's name in TempDir, whatever path the calls got.
struct SDeletionRecord {
  static constexpr const char* kEvent = "deletion";
  std::u16string name;
  std::optional<std::uint64_t> size;
  std::string outcome;                       // DeletionOutcomeName
  std::optional<std::int64_t> error;         // DeleteFileW's error; missing when it deleted
  std::optional<std::int64_t> scheduleError; // the scheduling's error, where it was tried and failed
  friend bool operator==(const SDeletionRecord&, const SDeletionRecord&) = default;
};
constexpr auto JsonFields(const SDeletionRecord*) {
  return std::tuple{Needed("name", &SDeletionRecord::name), Field("size", &SDeletionRecord::size),
                    Needed("outcome", &SDeletionRecord::outcome), Sparse("error", &SDeletionRecord::error),
                    Sparse("scheduleError", &SDeletionRecord::scheduleError)};
}

// Once, when a pass has written as many `deletion` records as the journal keeps of one pass:
// the deletion calls from the index `from` on have no record of their own.
struct SUnrecordedRecord {
  static constexpr const char* kEvent = "unrecorded";
  std::uint64_t from = 0;
  friend bool operator==(const SUnrecordedRecord&, const SUnrecordedRecord&) = default;
};
constexpr auto JsonFields(const SUnrecordedRecord*) { return std::tuple{Needed("from", &SUnrecordedRecord::from)}; }

struct SFileCount {
  std::uint64_t files = 0;
  std::uint64_t bytes = 0;
  friend bool operator==(const SFileCount&, const SFileCount&) = default;
};
constexpr auto JsonFields(const SFileCount*) {
  return std::tuple{Needed("files", &SFileCount::files), Needed("bytes", &SFileCount::bytes)};
}

// When the pass wrote LastCleanTime.
struct SEndRecord {
  static constexpr const char* kEvent = "end";
  SFileCount deleted, scheduled, left;  // left: notScheduled, leftAlone and every other outcome
  std::optional<std::int64_t> lastCleanTime;  // the value written
  // Deletion calls that have no `deletion` record: past what the journal keeps of one pass.
  // Missing when every call has one.
  std::optional<std::uint64_t> unrecorded;
  friend bool operator==(const SEndRecord&, const SEndRecord&) = default;
};
constexpr auto JsonFields(const SEndRecord*) {
  return std::tuple{Needed("deleted", &SEndRecord::deleted), Needed("scheduled", &SEndRecord::scheduled),
                    Needed("left", &SEndRecord::left), Field("lastCleanTime", &SEndRecord::lastCleanTime),
                    Sparse("unrecorded", &SEndRecord::unrecorded)};
}

// One journal line's object: the head, with the record's event, then the record. Made over
// `line` in place when it holds the line of a record of the same shape (a pass writes thousands
// of lines of one kind, and then allocates for none of them), afresh otherwise.
template <class Record>
void JournalLineObject(SRecordHead head, const Record& record, Json& line) {
  head.event = Record::kEvent;
  constexpr auto headFields = JsonFields(static_cast<const SRecordHead*>(nullptr));
  constexpr auto recordFields = JsonFields(static_cast<const Record*>(nullptr));
  std::size_t k = 0;
  if (line.is_object() && OverwriteJsonFields(line, k, head, headFields) &&
      OverwriteJsonFields(line, k, record, recordFields) && k == line.size()) {
    return;
  }
  line = JsonObjectFor(kJsonFieldCount<SRecordHead> + kJsonFieldCount<Record>);
  WriteJsonFields(line, head, headFields);
  WriteJsonFields(line, record, recordFields);
}

// One journal line, without its line feed.
template <class Record>
std::string JournalLine(SRecordHead head, const Record& record) {
  Json line;
  JournalLineObject(std::move(head), record, line);
  return Utf8Json(line);
}

}  // namespace pellorin
