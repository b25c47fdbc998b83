// What Purgelet's journal says about its passes (the format is in docs/cleanup.md, "The
// journal"): its lines read one by one, older file first, each either a record or a damaged line,
// and the records gathered by their pass id, in the order their passes first appear.
//
// Nothing in a line stops the reading: a line that is cut, not JSON, or not a record of the
// format is kept as a damaged line, under its pass when the part before the damage names one.
// Keys the format does not name are passed over; a key it names must hold what it says.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pellorin {

// Where a line stands: which of the files read (0 is the first read) and its line number there.
struct SLinePlace {
  std::size_t file = 0;
  std::uint64_t line = 0;
};

enum class ELineDamage : std::uint8_t {
  Empty,      // nothing but white space
  Cut,        // it ends inside the record: a write cut short
  Malformed,  // not JSON
  TooLong,    // longer than kMaxJournalLineBytes; not read
  NotRecord,  // JSON, but not a record of the format
};

struct SDamagedLine {
  SLinePlace place;
  ELineDamage damage = ELineDamage::Malformed;
  std::string reason;       // in words, for people
  std::uint64_t bytes = 0;  // the line's length
  std::string head;         // its first kDamagedHeadBytes bytes, as they are
  // What the part before the damage held.
  std::optional<std::int64_t> time, offset;
};

// A line longer than any record the journal holds (a file is at most 1 MiB) is no record.
inline constexpr std::size_t kMaxJournalLineBytes = 1048576;
inline constexpr std::size_t kDamagedHeadBytes = 120;
// Damaged lines kept, each with its head, for one pass (or one run of lines that name no pass);
// the rest are counted. A file of garbage must not cost a hundred times its size.
inline constexpr std::size_t kDamagedLinesKept = 100;
// Files a pass did not delete, listed in the text form; the rest are counted.
inline constexpr std::size_t kShownFilesPerPass = 10;

struct SFileCount {
  std::uint64_t files = 0;
  std::uint64_t bytes = 0;
};

// A deletion call that did not delete its file.
struct SUndeletedFile {
  std::u16string path;
  std::u16string outcome;
  std::optional<std::int64_t> error, scheduleError;
};

// The fates a `decision` record counts, in the order the text form names them.
inline constexpr std::array<const char16_t*, 9> kJournalFates = {
    u"delete", u"keptByName", u"keptByTaskList", u"keptAsJournal", u"unreachable", u"young", u"undated",
    u"invalidName", u"subfolder"};

// What a `pass` record says: where the pass stopped, or that it ran, and what it read to decide.
struct SPassOutcome {
  std::u16string outcome;
  std::optional<std::uint64_t> thresholdBytes, freeBytes;
  std::optional<std::int64_t> cleanTimeDays, lastCleanTime, daysSince;
  std::optional<std::u16string> tempDir, tempDirState;
};

// What a `decision` record says.
struct SPassDecision {
  std::u16string taskList;
  std::optional<std::u16string> taskListReason;
  std::optional<std::int64_t> taskListError;
  std::optional<std::uint64_t> taskListTries, names, deleteFiles, deleteBytes;
  std::array<std::optional<std::uint64_t>, kJournalFates.size()> fates;
};

// What an `end` record says.
struct SPassEnd {
  SFileCount deleted, scheduled, left;
  std::optional<std::int64_t> lastCleanTime;
};

// One pass, or one damaged line that names no pass (an empty id).
struct SPassHistory {
  std::u16string id;
  SLinePlace first;  // its first line
  std::optional<std::int64_t> time, offset;  // of its first line that had them

  // The first of each, should there be more.
  std::optional<SPassOutcome> pass;
  std::optional<SPassDecision> decision;
  std::optional<SPassEnd> end;

  // The `planned` records.
  std::uint64_t plannedFiles = 0;
  std::uint64_t plannedBytes = 0;

  // The `deletion` records.
  std::uint64_t deletionCalls = 0;
  SFileCount deleted, scheduled, left;
  std::vector<SUndeletedFile> undeleted;  // the first kShownFilesPerPass
  std::uint64_t undeletedNotShown = 0;

  std::vector<SDamagedLine> damaged;  // the first kDamagedLinesKept
  std::uint64_t damagedNotKept = 0;
  std::uint64_t otherRecords = 0;  // records of an event the format does not name

  // Its lines in purgelet-inspect's JSON form, in the order written (only when kept): each
  // record as read, each damaged line as an `event` "damaged".
  std::vector<std::string> records;
};

struct SJournalRecord;

class CJournalHistory {
 public:
  // keepRecords: also keep each line's JSON form (for --json).
  explicit CJournalHistory(bool keepRecords) : keepRecords_(keepRecords) {}

  // Names the next file read; its lines follow. Returns its index (SLinePlace::file).
  std::size_t AddFile(std::u16string name);
  // One line, without its line feed.
  void AddLine(std::string_view line, SLinePlace place);
  // A line too long to be read: its length and its first bytes.
  void AddTooLongLine(std::uint64_t bytes, std::string_view head, SLinePlace place);

  // Passes and stray damaged lines, in the order their first lines were read.
  const std::vector<SPassHistory>& entries() const { return entries_; }
  std::size_t passCount() const { return passCount_; }
  const std::vector<std::u16string>& files() const { return files_; }

 private:
  void AddRecord(const SJournalRecord& record, std::string canonical, SLinePlace place);
  void AddDamaged(SDamagedLine damaged, const std::optional<std::u16string>& pass);
  SPassHistory& EntryFor(const std::u16string& pass, SLinePlace place);

  bool keepRecords_;
  std::vector<SPassHistory> entries_;
  std::unordered_map<std::u16string, std::size_t> byId_;
  std::size_t passCount_ = 0;
  std::vector<std::u16string> files_;
  // The entry of the stray damaged lines read last, while no record came after them.
  std::optional<std::size_t> strayRun_;
};

}  // namespace pellorin
