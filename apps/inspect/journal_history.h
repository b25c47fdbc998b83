// What Purgelet's journal says about its passes (its records: cleanup/pass_record.h): its lines
// read one by one, older file first, each either a record or a damaged line, and the records
// gathered by their pass id, in the order their passes first appear.
//
// Nothing in a line stops the reading: a line that is cut, not JSON, or not a record of the
// format is kept as a damaged line, under its pass when the part before the damage names one.
// Keys the format does not name are passed over; a key it names must hold what it says.
//
// Memory is bounded whatever the files hold: of each pass only what the history shows is kept
// (its pass, decision and end records, counts, the first few files it did not delete and the
// first damaged lines), and the history holds at most heldBytesLimit of passes: past that the
// oldest are let go and only counted. A line is read only up to kMaxJournalLineBytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "cleanup/pass_record.h"
#include "platform/text/json_record.h"

namespace pellorin {

// Where a line stands: which of the files read (0 is the first read) and its line number there.
struct SLinePlace {
  std::size_t file = 0;
  std::uint64_t line = 0;
};

enum class ELineDamage : std::uint8_t {
  Empty,      // nothing but white space
  Cut,        // it ends inside the record: a write cut short
  Malformed,  // not JSON, or nested deeper than any record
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
// What the history holds of passes at most; the newest passes that fit are shown.
inline constexpr std::size_t kHistoryHeldBytes = std::size_t{128} << 20;
// The records of one pass kept for --json at most; the rest are counted.
inline constexpr std::size_t kRecordBytesPerPass = std::size_t{16} << 20;

// A deletion call that did not delete its file.
struct SUndeletedFile {
  std::u16string name;  // in TempDir
  std::string outcome;
  std::optional<std::int64_t> error, scheduleError;
};

// One pass, or one run of damaged lines that name no pass (an empty id).
struct SPassHistory {
  std::string id;
  SLinePlace first;  // its first line
  std::optional<std::int64_t> time, offset;  // of its first line that had them

  // The first of each, should there be more (a pass writes its head again at the top of a new
  // journal file).
  std::optional<SPassRecord> pass;
  std::optional<SDecisionRecord> decision;
  std::optional<SEndRecord> end;

  // The `planned` records.
  std::uint64_t plannedFiles = 0;
  std::uint64_t plannedBytes = 0;

  // The `deletion` records.
  std::uint64_t deletionCalls = 0;
  SFileCount deleted, scheduled, left;
  std::vector<SUndeletedFile> undeleted;  // the first kShownFilesPerPass
  std::uint64_t undeletedNotShown = 0;
  // The `unrecorded` record: the deletion calls from this one on have no record.
  std::optional<std::uint64_t> unrecordedFrom;

  std::vector<SDamagedLine> damaged;  // the first kDamagedLinesKept
  std::uint64_t damagedNotKept = 0;
  std::uint64_t otherRecords = 0;  // records of an event the format does not name

  // Its lines in purgelet-inspect's JSON form, in the order written (only when kept, and at most
  // kRecordBytesPerPass): each record as read, each damaged line as an `event` "damaged".
  std::vector<std::string> records;
  std::uint64_t recordsNotKept = 0;
  std::size_t recordBytes = 0;

  std::size_t heldBytes = 0;  // what the history holds for it, roughly
};

// A damaged line in the JSON form: the four keys every record starts with (null where the part
// before the damage did not hold them), then where it is, why, and how it begins.
struct SDamagedRecord {
  std::optional<std::int64_t> time, offset;
  std::optional<std::string> pass;
  std::string event = "damaged";
  std::u16string file;
  std::uint64_t line = 0;
  std::string damage;  // empty, cut, malformed, tooLong, notRecord
  std::string reason;
  std::uint64_t bytes = 0;
  std::u16string head;  // its first bytes, U+FFFD for each that is not UTF-8
};
constexpr auto JsonFields(const SDamagedRecord*) {
  return std::tuple{Field("time", &SDamagedRecord::time),       Field("offset", &SDamagedRecord::offset),
                    Field("pass", &SDamagedRecord::pass),       Needed("event", &SDamagedRecord::event),
                    Needed("file", &SDamagedRecord::file),      Needed("line", &SDamagedRecord::line),
                    Needed("damage", &SDamagedRecord::damage),  Needed("reason", &SDamagedRecord::reason),
                    Needed("bytes", &SDamagedRecord::bytes),    Needed("head", &SDamagedRecord::head)};
}

// What --json could not list: damaged lines past kDamagedLinesKept (event "damaged", damage
// "notListed", lines), records past kRecordBytesPerPass, or passes the history did not hold
// (event "notListed", records or passes).
struct SNotListedRecord {
  std::optional<std::int64_t> time, offset;
  std::optional<std::string> pass;
  std::string event;
  std::optional<std::string> damage;
  std::optional<std::uint64_t> lines, records, passes;
};
constexpr auto JsonFields(const SNotListedRecord*) {
  return std::tuple{Field("time", &SNotListedRecord::time),      Field("offset", &SNotListedRecord::offset),
                    Field("pass", &SNotListedRecord::pass),      Needed("event", &SNotListedRecord::event),
                    Sparse("damage", &SNotListedRecord::damage), Sparse("lines", &SNotListedRecord::lines),
                    Sparse("records", &SNotListedRecord::records), Sparse("passes", &SNotListedRecord::passes)};
}

struct SLineReading;

class CJournalHistory {
 public:
  // keepRecords: also keep each line's JSON form (for --json).
  explicit CJournalHistory(bool keepRecords, std::size_t heldBytesLimit = kHistoryHeldBytes)
      : keepRecords_(keepRecords), heldBytesLimit_(heldBytesLimit) {}

  // Names the next file read; its lines follow. Returns its index (SLinePlace::file).
  std::size_t AddFile(std::u16string name);
  // One line, without its line feed.
  void AddLine(std::string_view line, SLinePlace place);
  // A line too long to be read: its length and its first bytes.
  void AddTooLongLine(std::uint64_t bytes, std::string_view head, SLinePlace place);

  // The passes and stray damaged lines held, in the order their first lines were read.
  const std::deque<SPassHistory>& entries() const { return entries_; }
  // Every pass read, also those no longer held.
  std::uint64_t passCount() const { return passCount_; }
  std::uint64_t passesNotHeld() const { return passesNotHeld_; }
  std::size_t heldBytes() const { return heldBytes_; }
  const std::vector<std::u16string>& files() const { return files_; }

 private:
  void AddRecord(SLineReading& reading, SLinePlace place);
  void AddDamaged(SDamagedLine damaged, const std::optional<std::string>& pass);
  void KeepRecord(SPassHistory& entry, std::string record);
  SPassHistory& EntryFor(const std::string& pass, SLinePlace place);
  SPassHistory& NewEntry(SLinePlace place);
  void Hold(SPassHistory& entry, std::size_t bytes);
  void LetGoOfOldest();

  bool keepRecords_;
  std::size_t heldBytesLimit_;
  std::deque<SPassHistory> entries_;
  std::uint64_t entriesLetGo_ = 0;  // entries_[0] is entry number entriesLetGo_ of all read
  std::unordered_map<std::string, std::uint64_t> byId_;  // the number of each held pass
  std::uint64_t passCount_ = 0;
  std::uint64_t passesNotHeld_ = 0;
  std::size_t heldBytes_ = 0;
  std::vector<std::u16string> files_;
  // The entry of the stray damaged lines read last, while no record came after them.
  std::optional<std::uint64_t> strayRun_;
};

}  // namespace pellorin
