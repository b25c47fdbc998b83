#include "apps/inspect/journal_history.h"

#include <bitset>
#include <utility>

#include "apps/inspect/json_cursor.h"
#include "apps/inspect/json_writer.h"
#include "platform/text/utf8.h"

namespace pellorin {

// Every key the format names, whatever the event: no key means one thing in one record and
// another thing in another (`outcome` and `lastCleanTime` are read into both places they can
// belong), so a record is read whole before its event is looked at.
struct SJournalRecord {
  std::optional<std::int64_t> time, offset;
  std::optional<std::u16string> pass, event;
  SPassOutcome passFields;
  SPassDecision decisionFields;
  SFileCount files;  // `planned`: how many, and their bytes
  std::u16string path;
  std::optional<std::uint64_t> size;
  std::optional<std::int64_t> error, scheduleError;
  SPassEnd endFields;
};

namespace {

// The writer puts the same key first in every record, with nothing between.
constexpr std::string_view kRecordStart = "{\"time\":";

enum EKey : std::size_t {
  kTime, kOffset, kPass, kEvent, kOutcome, kThresholdBytes, kFreeBytes, kCleanTimeDays, kLastCleanTime,
  kDaysSince, kTempDir, kTempDirState, kTaskList, kTaskListReason, kTaskListError, kTaskListTries, kNames,
  kFates, kDeleteFiles, kDeleteBytes, kFirst, kFiles, kIndex, kPath, kSize, kError, kScheduleError, kDeleted,
  kScheduled, kLeft, kKeyCount
};
constexpr std::array<std::u16string_view, kKeyCount> kKeyNames = {
    u"time", u"offset", u"pass", u"event", u"outcome", u"thresholdBytes", u"freeBytes", u"cleanTimeDays",
    u"lastCleanTime", u"daysSince", u"tempDir", u"tempDirState", u"taskList", u"taskListReason",
    u"taskListError", u"taskListTries", u"names", u"fates", u"deleteFiles", u"deleteBytes", u"first", u"files",
    u"index", u"path", u"size", u"error", u"scheduleError", u"deleted", u"scheduled", u"left"};

std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

void Add(SFileCount& count, std::uint64_t bytes) {
  count.files = SaturatingAdd(count.files, 1);
  count.bytes = SaturatingAdd(count.bytes, bytes);
}

std::string Quoted(std::u16string_view name) {
  std::string out;
  AppendJsonString(out, name);
  return out;
}

std::string Digits(std::uint64_t n) { return std::to_string(n); }

// One line read as a record of the format.
class CRecordReader {
 public:
  CRecordReader(std::string_view text, std::string* canonical) : cursor_(text, canonical), size_(text.size()) {}

  // True for a whole record; otherwise damage() and reason() say why, and record() holds the
  // members read whole before the damage.
  bool Read();
  const SJournalRecord& record() const { return r_; }
  ELineDamage damage() const;
  std::string reason() const;

 private:
  bool Member(std::size_t key);
  bool Integer(std::optional<std::int64_t>& out, bool nullable);
  bool Count(std::optional<std::uint64_t>& out, bool nullable);
  bool Text(std::optional<std::u16string>& out, bool nullable);
  bool Text(std::u16string& out);
  bool Fates();
  bool FileCount(SFileCount& out);
  bool Files();
  // A typed read that failed because the value is of another kind says which key and kind.
  bool Expect(bool read, const char* kind);
  bool Refuse(std::string why);
  bool Needs(std::size_t key);

  CJsonCursor cursor_;
  std::size_t size_;
  SJournalRecord r_;
  std::bitset<kKeyCount> seen_;
  std::u16string_view key_;  // the key being read
  std::string refusal_;
  std::u16string name_;
};

bool CRecordReader::Refuse(std::string why) {
  if (refusal_.empty()) refusal_ = std::move(why);
  cursor_.Refuse();
  return false;
}

bool CRecordReader::Expect(bool read, const char* kind) {
  if (!read && cursor_.fault() == EJsonFault::Unexpected && refusal_.empty()) {
    refusal_ = Quoted(key_) + " is not " + kind;
  }
  return read;
}

bool CRecordReader::Needs(std::size_t key) { return seen_[key] || Refuse("no " + Quoted(kKeyNames[key])); }

bool CRecordReader::Integer(std::optional<std::int64_t>& out, bool nullable) {
  if (nullable && cursor_.NextIsNull()) return cursor_.ReadNull();
  std::int64_t value = 0;
  if (!Expect(cursor_.ReadInteger(value), nullable ? "a whole number or null" : "a whole number")) return false;
  out = value;
  return true;
}

bool CRecordReader::Count(std::optional<std::uint64_t>& out, bool nullable) {
  if (nullable && cursor_.NextIsNull()) return cursor_.ReadNull();
  std::uint64_t value = 0;
  if (!Expect(cursor_.ReadCount(value), nullable ? "a count or null" : "a count (a whole number, 0 or more)")) {
    return false;
  }
  out = value;
  return true;
}

bool CRecordReader::Text(std::optional<std::u16string>& out, bool nullable) {
  if (nullable && cursor_.NextIsNull()) return cursor_.ReadNull();
  std::u16string value;
  if (!Expect(cursor_.ReadString(value), nullable ? "a text or null" : "a text")) return false;
  out = std::move(value);
  return true;
}

bool CRecordReader::Text(std::u16string& out) {
  return Expect(cursor_.ReadString(out), "a text");
}

bool CRecordReader::Fates() {
  if (!Expect(cursor_.BeginObject(), "an object")) return false;
  while (cursor_.NextMember(name_)) {
    std::size_t fate = 0;
    while (fate < kJournalFates.size() && name_ != kJournalFates[fate]) ++fate;
    if (fate == kJournalFates.size()) {
      if (!cursor_.Skip()) return false;
      continue;
    }
    key_ = kJournalFates[fate];
    std::optional<std::uint64_t>& count = r_.decisionFields.fates[fate];
    if (count) return Refuse(Quoted(key_) + " twice in \"fates\"");
    if (!Count(count, false)) return false;
  }
  return cursor_.fault() == EJsonFault::None;
}

bool CRecordReader::FileCount(SFileCount& out) {
  const std::u16string_view outer = key_;
  if (!Expect(cursor_.BeginObject(), "an object")) return false;
  std::optional<std::uint64_t> files, bytes;
  while (cursor_.NextMember(name_)) {
    std::optional<std::uint64_t>* slot = name_ == u"files" ? &files : name_ == u"bytes" ? &bytes : nullptr;
    if (slot == nullptr) {
      if (!cursor_.Skip()) return false;
      continue;
    }
    key_ = name_ == u"files" ? u"files" : u"bytes";
    if (slot->has_value()) return Refuse(Quoted(key_) + " twice in " + Quoted(outer));
    if (!Count(*slot, false)) return false;
  }
  if (cursor_.fault() != EJsonFault::None) return false;
  if (!files || !bytes) return Refuse(Quoted(outer) + " lacks \"files\" or \"bytes\"");
  out = SFileCount{*files, *bytes};
  return true;
}

bool CRecordReader::Files() {
  if (!Expect(cursor_.BeginArray(), "an array")) return false;
  SFileCount all;
  while (cursor_.NextItem()) {
    key_ = u"files";
    if (!Expect(cursor_.BeginObject(), "an array of objects")) return false;
    std::optional<std::u16string> path;
    std::optional<std::uint64_t> size;
    while (cursor_.NextMember(name_)) {
      if (name_ == u"path" && !path) {
        key_ = u"path";
        if (!Text(path, false)) return false;
      } else if (name_ == u"size" && !size) {
        key_ = u"size";
        if (!Count(size, false)) return false;
      } else if (name_ == u"path" || name_ == u"size") {
        return Refuse(Quoted(name_) + " twice in a file of \"files\"");
      } else if (!cursor_.Skip()) {
        return false;
      }
    }
    if (cursor_.fault() != EJsonFault::None) return false;
    if (!path || !size) return Refuse("a file of \"files\" lacks \"path\" or \"size\"");
    Add(all, *size);
  }
  if (cursor_.fault() != EJsonFault::None) return false;
  r_.files = all;
  return true;
}

bool CRecordReader::Member(std::size_t key) {
  key_ = kKeyNames[key];
  SPassOutcome& pass = r_.passFields;
  SPassDecision& decision = r_.decisionFields;
  std::optional<std::uint64_t> unused;
  switch (static_cast<EKey>(key)) {
    case kTime: return Integer(r_.time, false);
    case kOffset: return Integer(r_.offset, false);
    case kPass: return Text(r_.pass, false);
    case kEvent: return Text(r_.event, false);
    case kOutcome: return Text(pass.outcome);
    case kThresholdBytes: return Count(pass.thresholdBytes, true);
    case kFreeBytes: return Count(pass.freeBytes, true);
    case kCleanTimeDays: return Integer(pass.cleanTimeDays, true);
    case kLastCleanTime:
      if (!Integer(pass.lastCleanTime, true)) return false;
      r_.endFields.lastCleanTime = pass.lastCleanTime;
      return true;
    case kDaysSince: return Integer(pass.daysSince, true);
    case kTempDir: return Text(pass.tempDir, true);
    case kTempDirState: return Text(pass.tempDirState, true);
    case kTaskList: return Text(decision.taskList);
    case kTaskListReason: return Text(decision.taskListReason, true);
    case kTaskListError: return Integer(decision.taskListError, true);
    case kTaskListTries: return Count(decision.taskListTries, false);
    case kNames: return Count(decision.names, false);
    case kFates: return Fates();
    case kDeleteFiles: return Count(decision.deleteFiles, false);
    case kDeleteBytes: return Count(decision.deleteBytes, false);
    case kFirst: return Count(unused, false);
    case kFiles: return Files();
    case kIndex: return Count(unused, false);
    case kPath: return Text(r_.path);
    case kSize: return Count(r_.size, false);
    case kError: return Integer(r_.error, true);
    case kScheduleError: return Integer(r_.scheduleError, true);
    case kDeleted: return FileCount(r_.endFields.deleted);
    case kScheduled: return FileCount(r_.endFields.scheduled);
    case kLeft: return FileCount(r_.endFields.left);
    case kKeyCount: break;
  }
  return false;
}

bool CRecordReader::Read() {
  if (!cursor_.BeginObject()) {
    if (cursor_.fault() == EJsonFault::Unexpected) refusal_ = "not an object";
    return false;
  }
  while (cursor_.NextMember(name_)) {
    std::size_t key = 0;
    while (key < kKeyCount && name_ != kKeyNames[key]) ++key;
    if (key == kKeyCount) {
      if (!cursor_.Skip()) return false;
      continue;
    }
    if (seen_[key]) return Refuse(Quoted(kKeyNames[key]) + " twice");
    seen_.set(key);
    if (!Member(key)) return false;
  }
  if (!cursor_.End()) return false;
  if (!Needs(kTime) || !Needs(kOffset) || !Needs(kPass) || !Needs(kEvent)) return false;
  if (r_.pass->empty()) return Refuse("an empty \"pass\"");
  // The keys each event needs for what the history shows of it.
  const std::u16string& event = *r_.event;
  if (event == u"pass") return Needs(kOutcome);
  if (event == u"decision") return Needs(kTaskList);
  if (event == u"planned") return Needs(kFiles);
  if (event == u"deletion") return Needs(kPath) && Needs(kOutcome);
  if (event == u"end") return Needs(kDeleted) && Needs(kScheduled) && Needs(kLeft);
  return true;
}

ELineDamage CRecordReader::damage() const {
  switch (cursor_.fault()) {
    case EJsonFault::Cut: return ELineDamage::Cut;
    case EJsonFault::Unexpected: return ELineDamage::NotRecord;
    case EJsonFault::None:
    case EJsonFault::Syntax:
    case EJsonFault::TooDeep: break;
  }
  return ELineDamage::Malformed;
}

std::string CRecordReader::reason() const {
  const std::string at = " at byte " + Digits(cursor_.faultAt() + 1);
  switch (cursor_.fault()) {
    case EJsonFault::Cut: return "cut short: it ends inside the record, after " + Digits(size_) + " bytes";
    case EJsonFault::Syntax: return "not JSON" + at;
    case EJsonFault::TooDeep: return "not a record: nested more than " + Digits(kMaxJsonDepth) + " deep" + at;
    case EJsonFault::Unexpected: return "not a record: " + (refusal_.empty() ? "a number out of range" : refusal_);
    case EJsonFault::None: break;
  }
  return "not a record";
}

bool IsBlank(std::string_view line) {
  for (char c : line) {
    if (c != ' ' && c != '\t' && c != '\r') return false;
  }
  return true;
}

SDamagedLine Damaged(const CRecordReader& reader, std::string_view text, SLinePlace place) {
  SDamagedLine d;
  d.place = place;
  d.damage = reader.damage();
  d.reason = reader.reason();
  d.bytes = text.size();
  d.head = std::string(text.substr(0, kDamagedHeadBytes));
  d.time = reader.record().time;
  d.offset = reader.record().offset;
  return d;
}

const char* DamageName(ELineDamage damage) {
  switch (damage) {
    case ELineDamage::Empty: return "empty";
    case ELineDamage::Cut: return "cut";
    case ELineDamage::Malformed: return "malformed";
    case ELineDamage::TooLong: return "tooLong";
    case ELineDamage::NotRecord: return "notRecord";
  }
  return "?";
}

std::string NumberOrNull(const std::optional<std::int64_t>& n) { return n ? std::to_string(*n) : "null"; }

// A damaged line in the JSON form: the four keys every record starts with (null where the part
// before the damage did not hold them), then where it is, why, and how it begins.
std::string DamagedJson(const SDamagedLine& d, const std::optional<std::u16string>& pass,
                        std::u16string_view file) {
  std::string j = "{\"time\":" + NumberOrNull(d.time) + ",\"offset\":" + NumberOrNull(d.offset) + ",\"pass\":";
  if (pass) AppendJsonString(j, *pass);
  else j += "null";
  j += ",\"event\":\"damaged\",\"file\":";
  AppendJsonString(j, file);
  j += ",\"line\":" + Digits(d.place.line) + ",\"damage\":\"" + DamageName(d.damage) + "\",\"reason\":";
  AppendJsonString(j, std::u16string(d.reason.begin(), d.reason.end()));
  j += ",\"bytes\":" + Digits(d.bytes) + ",\"head\":";
  std::u16string head;
  AppendWellFormedUtf8(d.head, head, true);
  AppendJsonString(j, head);
  j += '}';
  return j;
}

}  // namespace

std::size_t CJournalHistory::AddFile(std::u16string name) {
  files_.push_back(std::move(name));
  strayRun_.reset();
  return files_.size() - 1;
}

SPassHistory& CJournalHistory::EntryFor(const std::u16string& pass, SLinePlace place) {
  strayRun_.reset();
  const auto [it, added] = byId_.try_emplace(pass, entries_.size());
  if (added) {
    entries_.emplace_back();
    entries_.back().id = pass;
    entries_.back().first = place;
    ++passCount_;
  }
  return entries_[it->second];
}

void CJournalHistory::AddDamaged(SDamagedLine damaged, const std::optional<std::u16string>& pass) {
  std::optional<std::u16string> owner = pass;
  if (owner && owner->empty()) owner.reset();
  SPassHistory* entry = nullptr;
  if (owner) {
    entry = &EntryFor(*owner, damaged.place);
  } else {
    if (!strayRun_) {
      entries_.emplace_back();
      entries_.back().first = damaged.place;
      strayRun_ = entries_.size() - 1;
    }
    entry = &entries_[*strayRun_];
  }
  if (!entry->time) entry->time = damaged.time;
  if (!entry->offset) entry->offset = damaged.offset;
  if (entry->damaged.size() >= kDamagedLinesKept) {
    ++entry->damagedNotKept;
    return;
  }
  if (keepRecords_) entry->records.push_back(DamagedJson(damaged, owner, files_.at(damaged.place.file)));
  entry->damaged.push_back(std::move(damaged));
}

void CJournalHistory::AddLine(std::string_view line, SLinePlace place) {
  if (IsBlank(line)) {
    SDamagedLine d;
    d.place = place;
    d.damage = ELineDamage::Empty;
    d.reason = "an empty line";
    d.bytes = line.size();
    AddDamaged(std::move(d), std::nullopt);
    return;
  }
  for (;;) {
    std::string canonical;
    CRecordReader reader(line, keepRecords_ ? &canonical : nullptr);
    if (reader.Read()) {
      AddRecord(reader.record(), std::move(canonical), place);
      return;
    }
    // A pass that died in the middle of a write leaves a record without its line feed, and the
    // next pass's first record follows on the same line: take them apart where a record starts.
    const std::size_t next = line.find(kRecordStart, 1);
    if (next != std::string_view::npos) {
      std::string frontCanonical;
      CRecordReader front(line.substr(0, next), keepRecords_ ? &frontCanonical : nullptr);
      if (front.Read()) {
        AddRecord(front.record(), std::move(frontCanonical), place);
        line.remove_prefix(next);
        continue;
      }
      if (front.damage() == ELineDamage::Cut) {
        AddDamaged(Damaged(front, line.substr(0, next), place), front.record().pass);
        line.remove_prefix(next);
        continue;
      }
    }
    AddDamaged(Damaged(reader, line, place), reader.record().pass);
    return;
  }
}

void CJournalHistory::AddTooLongLine(std::uint64_t bytes, std::string_view head, SLinePlace place) {
  SDamagedLine d;
  d.place = place;
  d.damage = ELineDamage::TooLong;
  d.reason = "longer than " + Digits(kMaxJournalLineBytes) + " bytes: not read";
  d.bytes = bytes;
  d.head = std::string(head.substr(0, kDamagedHeadBytes));
  // Its beginning may still say whose it is.
  CRecordReader reader(d.head, nullptr);
  reader.Read();
  d.time = reader.record().time;
  d.offset = reader.record().offset;
  AddDamaged(std::move(d), reader.record().pass);
}

void CJournalHistory::AddRecord(const SJournalRecord& r, std::string canonical, SLinePlace place) {
  SPassHistory& p = EntryFor(*r.pass, place);
  if (!p.time) p.time = r.time;
  if (!p.offset) p.offset = r.offset;
  if (keepRecords_) p.records.push_back(std::move(canonical));
  const std::u16string& event = *r.event;
  if (event == u"pass") {
    if (!p.pass) p.pass = r.passFields;
  } else if (event == u"decision") {
    if (!p.decision) p.decision = r.decisionFields;
  } else if (event == u"planned") {
    p.plannedFiles = SaturatingAdd(p.plannedFiles, r.files.files);
    p.plannedBytes = SaturatingAdd(p.plannedBytes, r.files.bytes);
  } else if (event == u"deletion") {
    p.deletionCalls = SaturatingAdd(p.deletionCalls, 1);
    const std::uint64_t size = r.size.value_or(0);
    const std::u16string& outcome = r.passFields.outcome;
    if (outcome == u"deleted") {
      Add(p.deleted, size);
      return;
    }
    Add(outcome == u"scheduled" ? p.scheduled : p.left, size);
    if (p.undeleted.size() < kShownFilesPerPass) {
      p.undeleted.push_back({r.path, outcome, r.error, r.scheduleError});
    } else {
      p.undeletedNotShown = SaturatingAdd(p.undeletedNotShown, 1);
    }
  } else if (event == u"end") {
    if (!p.end) p.end = r.endFields;
  } else {
    p.otherRecords = SaturatingAdd(p.otherRecords, 1);
  }
}

}  // namespace pellorin
