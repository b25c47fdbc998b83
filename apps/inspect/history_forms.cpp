#include "apps/inspect/history_forms.h"

#include <ctime>
#include <iterator>

#include "apps/inspect/printable_text.h"
#include "platform/clock.h"
#include "platform/time64.h"

namespace pellorin {

namespace {

// The width of the labels of a pass's block.
constexpr std::size_t kLabel = 13;

std::string Printable(std::u16string_view text) { return PrintableText(text); }
std::string Printable(std::string_view text) { return PrintableText(text); }

// 1234567 -> "1,234,567"
std::string Grouped(std::uint64_t n) {
  const std::string digits = std::to_string(n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i != 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string Signed(std::int64_t n) {
  return n < 0 ? "-" + Grouped(0 - static_cast<std::uint64_t>(n)) : Grouped(static_cast<std::uint64_t>(n));
}

std::string Files(std::uint64_t n) { return Grouped(n) + (n == 1 ? " file" : " files"); }
std::string Bytes(std::uint64_t n) { return Grouped(n) + (n == 1 ? " byte" : " bytes"); }
std::string FilesAndBytes(const SFileCount& c) { return Files(c.files) + ", " + Bytes(c.bytes); }
template <typename T>
std::string OrUnknown(const std::optional<T>& n, std::string (*show)(T)) {
  return n ? show(*n) : "?";
}

std::string Line(std::string_view label, const std::string& text) {
  std::string out = "  ";
  out += label;
  out.append(label.size() < kLabel ? kLabel - label.size() : 1, ' ');
  return out + text + "\n";
}

std::string FileName(std::u16string_view path) {
  const std::size_t slash = path.find_last_of(u"\\/");
  return Printable(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

// "UTC+08:00"; seconds only where the zone has them.
std::string ZoneText(std::int64_t offset) {
  const std::uint64_t size = offset < 0 ? 0 - static_cast<std::uint64_t>(offset) : static_cast<std::uint64_t>(offset);
  char text[64];
  std::snprintf(text, sizeof text, "UTC%c%02llu:%02llu", offset < 0 ? '-' : '+',
                static_cast<unsigned long long>(size / 3600), static_cast<unsigned long long>(size / 60 % 60));
  std::string out = text;
  if (size % 60 != 0) {
    std::snprintf(text, sizeof text, ":%02llu", static_cast<unsigned long long>(size % 60));
    out += text;
  }
  return out;
}

// "2026-12-17 07:43:30 UTC (2026-12-17 15:43:30 local time, UTC+08:00)": the record's own
// offset gives the local time the pass saw, whatever the zone of the one who reads it now.
std::string WhenText(const std::optional<std::int64_t>& time, const std::optional<std::int64_t>& offset) {
  if (!time) return "at an unknown time";
  std::string out = UtcText(*time);
  if (!offset) return out;
  const bool fits = *offset >= 0 ? *time <= INT64_MAX - *offset : *time >= INT64_MIN - *offset;
  std::tm fields{};
  char local[64];
  if (fits && GmTime64(*time + *offset, &fields) &&
      std::strftime(local, sizeof local, "%Y-%m-%d %H:%M:%S", &fields) != 0) {
    out += " (" + std::string(local) + " local time, " + ZoneText(*offset) + ")";
  }
  return out;
}

std::string OutcomeText(const SPassRecord& p) {
  const std::string freeSpace =
      OrUnknown(p.freeBytes, &Bytes) + " free, threshold " + OrUnknown(p.thresholdBytes, &Grouped);
  const std::string days = OrUnknown(p.daysSince, &Signed) + " days since the last cleanup, CleanTime " +
                           OrUnknown(p.cleanTimeDays, &Signed) + " days";
  if (p.outcome == "spaceNotLow") return "stopped: space not low (" + freeSpace + ")";
  if (p.outcome == "notDue") return "stopped: not due (" + days + ")";
  if (p.outcome == "noClientKey") return "stopped: no client key (the client's registry key is not there)";
  if (p.outcome == "anotherPassRunning") return "did not run: another pass was running";
  if (p.outcome == "passLockUnavailable") {
    const std::string error = p.lockError ? " (error " + std::to_string(*p.lockError) + ")" : "";
    return "did not run: the system would not make the lock that keeps passes apart" + error;
  }
  if (p.outcome == "ran") return "cleanup ran (" + freeSpace + "; " + days + ")";
  if (p.outcome == "noTempDir") {
    const std::string state = p.tempDirState.value_or("");
    if (state == "empty") return "nothing to clean: TempDir is empty";
    if (state == "cut") return "nothing to clean: TempDir fills the settings buffer, maybe cut, so it was not listed";
    if (state == "noSettings") return "nothing to clean: no settings file (this program's path was too long)";
    if (state == "set") return "nothing to clean: TempDir could not be listed";
    return "nothing to clean: no TempDir";
  }
  return "outcome " + Printable(p.outcome);
}

std::string TaskListText(const SDecisionRecord& d) {
  std::string out = Printable(d.taskList);
  std::string why;
  if (d.taskListReason) why = Printable(*d.taskListReason);
  if (d.taskListError) why += (why.empty() ? "" : ", ") + ("error " + std::to_string(*d.taskListError));
  if (d.taskListTries && *d.taskListTries > 1) why += (why.empty() ? "" : ", ") + Grouped(*d.taskListTries) + " tries";
  if (!why.empty()) out += " (" + why + ")";
  if (d.taskList == "read" || d.taskList == "damaged") out += ", " + OrUnknown(d.names, &Grouped) + " names";
  if (d.taskList == "absent") out += ": nothing is protected";
  if (d.taskList == "unreadable" || d.taskList == "damaged") out += ": every old file is kept";
  return out;
}

// The fates a decision keeps files by, in the order the text names them, and its words for them.
struct SKeptFate {
  EEntryFate fate;
  const char* words;
};
constexpr SKeptFate kKeptFates[] = {
    {EEntryFate::KeptByName, "by name"},  {EEntryFate::KeptByTaskList, "by the task list"},
    {EEntryFate::KeptAsJournal, "as the journal"}, {EEntryFate::Unreachable, "unreachable"},
    {EEntryFate::Young, "young"},         {EEntryFate::Undated, "undated"},
    {EEntryFate::InvalidName, "with an invalid name"}, {EEntryFate::Subfolder, "subfolder"},
};
static_assert(std::size(kKeptFates) + 1 == kEntryFateCount, "every fate but delete has its words");

// "delete 5 files, 1,234 bytes; keep 3 by name, 2 young"
std::string DecisionText(const SDecisionRecord& d) {
  std::string out = "delete " + OrUnknown(d.deleteFiles, &Files) + ", " + OrUnknown(d.deleteBytes, &Bytes);
  if (!d.fates) return out;
  std::string kept;
  for (const SKeptFate& k : kKeptFates) {
    const std::optional<std::uint64_t>& n = d.fates->byFate[static_cast<std::size_t>(k.fate)];
    if (!n || *n == 0) continue;
    const bool plural = k.fate == EEntryFate::Subfolder && *n != 1;
    kept += (kept.empty() ? "; keep " : ", ") + Grouped(*n) + " " + k.words + (plural ? "s" : "");
  }
  return out + kept;
}

// The records name a file by its name in TempDir; shown, it is the path it was listed with.
std::string UndeletedText(const SPassHistory& p, const SUndeletedFile& f) {
  const std::u16string path = p.pass && p.pass->tempDir ? *p.pass->tempDir + u"\\" + f.name : f.name;
  std::string out = Printable(f.outcome) + "  " + Printable(path);
  std::string errors;
  if (f.error) errors = "error " + std::to_string(*f.error);
  if (f.scheduleError) errors += (errors.empty() ? "" : ", ") + ("schedule error " + std::to_string(*f.scheduleError));
  return errors.empty() ? out : out + " (" + errors + ")";
}

std::string DamagedLinesText(const CJournalHistory& history, const SPassHistory& p) {
  const std::vector<std::u16string>& files = history.files();
  std::string out;
  for (const SDamagedLine& d : p.damaged) {
    const std::string file = d.place.file < files.size() ? FileName(files[d.place.file]) : "?";
    out += Line("damaged", "line " + Grouped(d.place.line) + " of " + file + ": " + d.reason);
    if (!d.head.empty()) out += Line("", PrintableText(d.head) + (d.bytes > d.head.size() ? "..." : ""));
  }
  if (p.damagedNotKept != 0) out += Line("", "and " + Grouped(p.damagedNotKept) + " more damaged lines");
  return out;
}

// How far a pass came that has no `end` record.
std::string UnfinishedText(const SPassHistory& p) {
  if (!p.decision && p.plannedFiles == 0 && p.deletionCalls == 0) {
    return "no end record: it stopped or died before it decided";
  }
  const std::uint64_t planned = p.decision && p.decision->deleteFiles ? *p.decision->deleteFiles : p.plannedFiles;
  if (p.unrecordedFrom) {
    return "no end record: at least " + Grouped(*p.unrecordedFrom) + " of " + Files(planned) +
           " planned had their deletion call (the journal records none past that); it stopped or died after that";
  }
  return "no end record: " + Grouped(p.deletionCalls) + " of " + Files(planned) +
         " planned had their deletion call; it stopped or died after that";
}

constexpr const char* kPastWhatIsKept = ", past what the journal keeps of one pass";

std::string PassText(const CJournalHistory& history, const SPassHistory& p) {
  std::string t = "pass " + Printable(p.id) + ", " + WhenText(p.time, p.offset) + "\n";
  if (p.pass) {
    t += Line("outcome", OutcomeText(*p.pass));
    if (p.pass->tempDir && !p.pass->tempDir->empty()) t += Line("TempDir", Printable(*p.pass->tempDir));
  } else {
    t += Line("outcome", "? (its pass record is not in the journal: rotated out, or damaged)");
  }
  if (p.decision) {
    t += Line("task list", TaskListText(*p.decision));
    t += Line("set out to", DecisionText(*p.decision));
    if (p.decision->unlisted) {
      t += Line("left out", "the list of " + Files(*p.decision->unlisted) + " of them" + kPastWhatIsKept);
    }
  }
  // The end record has the totals; without it, what the deletion records say so far.
  const bool cleaned = p.end || p.decision || p.deletionCalls != 0 || p.plannedFiles != 0;
  if (cleaned) {
    t += Line("deleted", FilesAndBytes(p.end ? p.end->deleted : p.deleted));
    t += Line("scheduled", FilesAndBytes(p.end ? p.end->scheduled : p.scheduled) + " (deleted at the next start)");
    t += Line("left", FilesAndBytes(p.end ? p.end->left : p.left));
    for (const SUndeletedFile& f : p.undeleted) t += Line("", UndeletedText(p, f));
    if (p.undeletedNotShown != 0) {
      t += Line("", "and " + Files(p.undeletedNotShown) + " more not deleted (see --json)");
    }
    if (p.end && p.end->unrecorded) {
      t += Line("left out", "the records of " + Grouped(*p.end->unrecorded) + " deletion calls" + kPastWhatIsKept +
                                " (the totals count them)");
    }
  }
  if (p.end) {
    const std::optional<std::int64_t>& written = p.end->lastCleanTime;
    t += Line("finished", "LastCleanTime " +
                              (written ? std::to_string(*written) + " (" + UtcText(*written) + ")" : std::string("?")) +
                              " written");
  } else if (cleaned || (p.pass && (p.pass->outcome == "ran" || p.pass->outcome == "noTempDir"))) {
    // Both write LastCleanTime, and an `end` record after it.
    t += Line("UNFINISHED", UnfinishedText(p));
  }
  if (p.otherRecords != 0) t += Line("", Grouped(p.otherRecords) + " records of an unknown event");
  return t + DamagedLinesText(history, p);
}

}  // namespace

std::vector<const SPassHistory*> NewestEntries(const CJournalHistory& history, std::uint64_t passes) {
  std::vector<const SPassHistory*> out;
  std::uint64_t taken = 0;
  const std::deque<SPassHistory>& entries = history.entries();
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    if (passes != 0 && taken == passes) break;
    if (!it->id.empty()) ++taken;
    out.push_back(&*it);
  }
  return out;
}

std::string EntryText(const CJournalHistory& history, const SPassHistory& entry) {
  if (entry.id.empty()) return "damaged lines that name no pass\n" + DamagedLinesText(history, entry);
  return PassText(history, entry);
}

std::string HistoryText(const CJournalHistory& history, const std::vector<const SPassHistory*>& entries) {
  std::string t;
  for (const SPassHistory* p : entries) t += (t.empty() ? "" : "\n") + EntryText(history, *p);
  return t;
}

std::string EntryJson(const SPassHistory& entry) {
  std::string j;
  for (const std::string& record : entry.records) j += record + "\n";
  SNotListedRecord notListed;
  if (!entry.id.empty()) notListed.pass = entry.id;
  if (entry.recordsNotKept != 0) {
    notListed.event = "notListed";
    notListed.records = entry.recordsNotKept;
    j += AsciiJson(RecordToJson(notListed)) + "\n";
    notListed.records.reset();
  }
  if (entry.damagedNotKept != 0) {
    notListed.event = "damaged";
    notListed.damage = "notListed";
    notListed.lines = entry.damagedNotKept;
    j += AsciiJson(RecordToJson(notListed)) + "\n";
  }
  return j;
}

std::string HistoryJson(const std::vector<const SPassHistory*>& entries) {
  std::string j;
  for (const SPassHistory* p : entries) j += EntryJson(*p);
  return j;
}

}  // namespace pellorin
