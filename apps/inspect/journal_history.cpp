#include "apps/inspect/journal_history.h"

#include <type_traits>
#include <utility>
#include <variant>

#include "platform/text/json_parse.h"
#include "platform/text/utf8.h"

namespace pellorin {

using SRecordBody =
    std::variant<std::monostate, SPassRecord, SDecisionRecord, SPlannedRecord, SDeletionRecord, SUnrecordedRecord,
                 SEndRecord>;

// One line, read as a record of the format or found damaged.
struct SLineReading {
  bool record = false;
  SRecordHead head;
  SRecordBody body;
  std::string canonical;  // the record in purgelet-inspect's JSON form, when asked for
  ELineDamage damage = ELineDamage::Malformed;
  std::string reason;
  // What the part before the damage held.
  std::optional<std::int64_t> time, offset;
  std::optional<std::string> pass;
};

namespace {

// The writer puts the same key first in every record, with nothing between.
constexpr std::string_view kRecordStart = "{\"time\":";
// A line holds one record; a dying pass may leave its last one without a line feed, so that the
// next pass's first follows on the same line. Past this many on one line the rest is damage,
// so that no line is read again and again.
constexpr std::size_t kRecordsPerLine = 64;
// What an entry of the map of pass ids costs beside its key, roughly.
constexpr std::size_t kMapEntryBytes = 64;

std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

void Add(SFileCount& count, std::uint64_t bytes) {
  count.files = SaturatingAdd(count.files, 1);
  count.bytes = SaturatingAdd(count.bytes, bytes);
}

std::string Digits(std::uint64_t n) { return std::to_string(n); }

// Heap bytes a text holds beyond its own object.
std::size_t Bytes(const std::string& s) { return s.capacity() + 1; }
std::size_t Bytes(const std::u16string& s) { return (s.capacity() + 1) * sizeof(char16_t); }
std::size_t Bytes(const std::optional<std::string>& s) { return s ? Bytes(*s) : 0; }
std::size_t Bytes(const std::optional<std::u16string>& s) { return s ? Bytes(*s) : 0; }

bool IsBlank(std::string_view line) {
  for (char c : line) {
    if (c != ' ' && c != '\t' && c != '\r') return false;
  }
  return true;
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

// The record of the head's event into `body`; an event the format does not name has none.
template <class... Records>
bool ReadEventRecord(const Json& line, const std::string& event, std::variant<std::monostate, Records...>& body,
                     std::string& why) {
  bool ok = true;
  (
      [&] {
        if (event != Records::kEvent) return;
        Records record;
        ok = RecordFromJson(line, record, why);
        if (ok) body = std::move(record);
      }(),
      ...);
  return ok;
}

// The members of the head that a value read in part holds whole, each on its own.
void ReadPartialHead(const Json& value, SLineReading& r) {
  if (!value.is_object()) return;
  std::string why;
  const auto member = [&](const char* name, auto& out) {
    const auto found = value.find(name);
    if (found == value.end()) return;
    std::remove_cvref_t<decltype(*out)> read{};
    if (SJsonValue<decltype(read)>::Read(*found, read, name, why)) out = std::move(read);
  };
  member("time", r.time);
  member("offset", r.offset);
  member("pass", r.pass);
}

SLineReading ReadLine(std::string_view text, bool canonical) {
  SLineReading r;
  SJsonParse parse = ParseJson(text);
  ReadPartialHead(parse.value, r);
  switch (parse.fault) {
    case EJsonFault::None: break;
    case EJsonFault::Cut:
      r.damage = ELineDamage::Cut;
      r.reason = "cut short: it ends inside the record, after " + Digits(text.size()) + " bytes";
      return r;
    case EJsonFault::Syntax:
      r.reason = "not JSON at byte " + Digits(parse.faultAt);
      return r;
    case EJsonFault::TooDeep:
      r.reason = "not a record: nested more than " + Digits(kMaxJsonDepth) + " deep";
      return r;
    case EJsonFault::Repeated:
      r.damage = ELineDamage::NotRecord;
      r.reason = "not a record: " + QuotedName(parse.repeated) + " twice" +
                 (parse.repeatedIn.empty() ? "" : " in " + QuotedName(parse.repeatedIn));
      return r;
  }
  r.damage = ELineDamage::NotRecord;
  std::string why;
  if (!RecordFromJson(parse.value, r.head, why) || !ReadEventRecord(parse.value, r.head.event, r.body, why)) {
    r.reason = "not a record: " + why;
    return r;
  }
  if (r.head.pass.empty()) {
    r.reason = "not a record: an empty \"pass\"";
    r.pass.reset();
    return r;
  }
  r.record = true;
  if (canonical) r.canonical = AsciiJson(parse.value);
  return r;
}

SDamagedLine Damaged(SLineReading& reading, std::string_view text, SLinePlace place) {
  SDamagedLine d;
  d.place = place;
  d.damage = reading.damage;
  d.reason = std::move(reading.reason);
  d.bytes = text.size();
  d.head = std::string(text.substr(0, kDamagedHeadBytes));
  d.time = reading.time;
  d.offset = reading.offset;
  return d;
}

std::string DamagedJson(const SDamagedLine& d, const std::optional<std::string>& pass, const std::u16string& file) {
  SDamagedRecord r;
  r.time = d.time;
  r.offset = d.offset;
  r.pass = pass;
  r.file = file;
  r.line = d.place.line;
  r.damage = DamageName(d.damage);
  r.reason = d.reason;
  r.bytes = d.bytes;
  AppendWellFormedUtf8(d.head, r.head, true);
  return AsciiJson(RecordToJson(r));
}

}  // namespace

std::size_t CJournalHistory::AddFile(std::u16string name) {
  files_.push_back(std::move(name));
  strayRun_.reset();
  return files_.size() - 1;
}

void CJournalHistory::Hold(SPassHistory& entry, std::size_t bytes) {
  entry.heldBytes += bytes;
  heldBytes_ += bytes;
}

SPassHistory& CJournalHistory::NewEntry(SLinePlace place) {
  entries_.emplace_back();
  entries_.back().first = place;
  Hold(entries_.back(), sizeof(SPassHistory));
  return entries_.back();
}

SPassHistory& CJournalHistory::EntryFor(const std::string& pass, SLinePlace place) {
  strayRun_.reset();
  const auto [it, added] = byId_.try_emplace(pass, entriesLetGo_ + entries_.size());
  if (!added) return entries_[it->second - entriesLetGo_];
  SPassHistory& entry = NewEntry(place);
  entry.id = pass;
  Hold(entry, 2 * Bytes(entry.id) + kMapEntryBytes);
  passCount_ = SaturatingAdd(passCount_, 1);
  return entry;
}

void CJournalHistory::LetGoOfOldest() {
  // The newest entry is the one being read; it stays whatever it costs.
  while (heldBytes_ > heldBytesLimit_ && entries_.size() > 1) {
    const SPassHistory& oldest = entries_.front();
    if (!oldest.id.empty()) {
      byId_.erase(oldest.id);
      passesNotHeld_ = SaturatingAdd(passesNotHeld_, 1);
    }
    if (strayRun_ == entriesLetGo_) strayRun_.reset();
    heldBytes_ -= oldest.heldBytes;
    entries_.pop_front();
    ++entriesLetGo_;
  }
}

void CJournalHistory::KeepRecord(SPassHistory& entry, std::string record) {
  if (!keepRecords_) return;
  if (entry.recordBytes + record.size() > kRecordBytesPerPass) {
    entry.recordsNotKept = SaturatingAdd(entry.recordsNotKept, 1);
    return;
  }
  entry.recordBytes += record.size();
  record.shrink_to_fit();
  Hold(entry, sizeof(std::string) + Bytes(record));
  entry.records.push_back(std::move(record));
}

void CJournalHistory::AddDamaged(SDamagedLine damaged, const std::optional<std::string>& pass) {
  std::optional<std::string> owner = pass;
  if (owner && owner->empty()) owner.reset();
  SPassHistory* entry = nullptr;
  if (owner) {
    entry = &EntryFor(*owner, damaged.place);
  } else {
    if (!strayRun_) {
      NewEntry(damaged.place);
      strayRun_ = entriesLetGo_ + entries_.size() - 1;
    }
    entry = &entries_[*strayRun_ - entriesLetGo_];
  }
  if (!entry->time) entry->time = damaged.time;
  if (!entry->offset) entry->offset = damaged.offset;
  if (entry->damaged.size() >= kDamagedLinesKept) {
    entry->damagedNotKept = SaturatingAdd(entry->damagedNotKept, 1);
    return;
  }
  if (keepRecords_) KeepRecord(*entry, DamagedJson(damaged, owner, files_.at(damaged.place.file)));
  Hold(*entry, sizeof(SDamagedLine) + Bytes(damaged.reason) + Bytes(damaged.head));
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
    LetGoOfOldest();
    return;
  }
  for (std::size_t part = 1;; ++part) {
    SLineReading reading = ReadLine(line, keepRecords_);
    if (reading.record) {
      AddRecord(reading, place);
      break;
    }
    // Take apart a record cut short, or whole, and the record that follows it on the line.
    const std::size_t next = part < kRecordsPerLine ? line.find(kRecordStart, 1) : std::string_view::npos;
    if (next != std::string_view::npos) {
      SLineReading front = ReadLine(line.substr(0, next), keepRecords_);
      if (front.record || front.damage == ELineDamage::Cut) {
        if (front.record) AddRecord(front, place);
        else AddDamaged(Damaged(front, line.substr(0, next), place), front.pass);
        line.remove_prefix(next);
        continue;
      }
    }
    AddDamaged(Damaged(reading, line, place), reading.pass);
    break;
  }
  LetGoOfOldest();
}

void CJournalHistory::AddTooLongLine(std::uint64_t bytes, std::string_view head, SLinePlace place) {
  SDamagedLine d;
  d.place = place;
  d.damage = ELineDamage::TooLong;
  d.reason = "longer than " + Digits(kMaxJournalLineBytes) + " bytes: not read";
  d.bytes = bytes;
  d.head = std::string(head.substr(0, kDamagedHeadBytes));
  // Its beginning may still say whose it is.
  const SLineReading start = ReadLine(d.head, false);
  d.time = start.time;
  d.offset = start.offset;
  AddDamaged(std::move(d), start.pass);
  LetGoOfOldest();
}

void CJournalHistory::AddRecord(SLineReading& r, SLinePlace place) {
  SPassHistory& p = EntryFor(r.head.pass, place);
  if (!p.time) p.time = r.head.time;
  if (!p.offset) p.offset = r.head.offset;
  KeepRecord(p, std::move(r.canonical));
  if (auto* pass = std::get_if<SPassRecord>(&r.body)) {
    if (p.pass) return;
    Hold(p, sizeof(SPassRecord) + Bytes(pass->outcome) + Bytes(pass->tempDir) + Bytes(pass->tempDirState));
    p.pass = std::move(*pass);
  } else if (auto* decision = std::get_if<SDecisionRecord>(&r.body)) {
    if (p.decision) return;
    Hold(p, sizeof(SDecisionRecord) + Bytes(decision->taskList) + Bytes(decision->taskListReason));
    p.decision = std::move(*decision);
  } else if (auto* planned = std::get_if<SPlannedRecord>(&r.body)) {
    for (const SFileToDelete& f : planned->files) {
      p.plannedFiles = SaturatingAdd(p.plannedFiles, 1);
      p.plannedBytes = SaturatingAdd(p.plannedBytes, f.size);
    }
  } else if (auto* deletion = std::get_if<SDeletionRecord>(&r.body)) {
    p.deletionCalls = SaturatingAdd(p.deletionCalls, 1);
    const std::uint64_t size = deletion->size.value_or(0);
    if (deletion->outcome == "deleted") {
      Add(p.deleted, size);
      return;
    }
    Add(deletion->outcome == "scheduled" ? p.scheduled : p.left, size);
    if (p.undeleted.size() >= kShownFilesPerPass) {
      p.undeletedNotShown = SaturatingAdd(p.undeletedNotShown, 1);
      return;
    }
    Hold(p, sizeof(SUndeletedFile) + Bytes(deletion->name) + Bytes(deletion->outcome));
    p.undeleted.push_back({std::move(deletion->name), std::move(deletion->outcome), deletion->error,
                           deletion->scheduleError});
  } else if (auto* unrecorded = std::get_if<SUnrecordedRecord>(&r.body)) {
    if (!p.unrecordedFrom) p.unrecordedFrom = unrecorded->from;
  } else if (auto* end = std::get_if<SEndRecord>(&r.body)) {
    if (!p.end) p.end = *end;
  } else {
    p.otherRecords = SaturatingAdd(p.otherRecords, 1);
  }
}

}  // namespace pellorin
