// purgelet-inspect history [--json] [--file FILE] [--last N]
// What the passes recorded in Purgelet's journal did, newest first: when (UTC, and the local
// time the pass saw), where it stopped or what it did, the task list's state, the files and bytes
// it deleted, scheduled for the next start and left, and how far a pass came that has no end
// record. It reads the older journal file first, then the current one, as one consistent pair
// (journal_reading.h: read again when a pass turned the journal over meanwhile, each line once
// when a turn-over cut short left the older file a copy of the current one's start); a pass
// whose records straddle a rotation is one pass.
//
// By default it reads Purgelet's own journal (purgelet-journal.1.jsonl, then
// purgelet-journal.jsonl, in Trumvale\Pellorin under the user's local application data folder).
// --file FILE reads FILE instead, after its older file when FILE's name ends in .jsonl
// (x.jsonl: x.1.jsonl). --last N shows only the N newest passes.
//
// --json writes the records themselves as JSON Lines: passes newest first, each pass's records
// in the order written, each in purgelet-inspect's JSON form (platform/text/json_text.h:
// AsciiJson). A damaged line becomes an SDamagedRecord (apps/inspect/journal_history.h), in the
// place of its pass where it names one; what could not be listed, an SNotListedRecord.
//
// The history holds at most kHistoryHeldBytes of passes, the newest: a file of garbage or of
// passes beyond number still gives its answer, and says how many older passes it leaves out.
//
// Exit codes: 0 when the journal was read, also when it is empty or not there ("no passes
// recorded") and when lines of it are damaged; 1 when a journal file is there but cannot be read
// (held open, access denied, a folder, a read error), or there is no local application data
// folder to look in: what could be read is still shown; 2 for wrong usage. Every other failure
// (out of memory) is 1 too, with a message (RunInspect).
#include <cstdio>
#include <string>
#include <vector>

#include "apps/inspect/history_forms.h"
#include "apps/inspect/inspect.h"
#include "apps/inspect/journal_history.h"
#include "apps/inspect/journal_reading.h"
#include "apps/inspect/printable_text.h"
#include "cleanup/pass_journal.h"

namespace pellorin {

namespace {

constexpr const char* kUsage = "usage: purgelet-inspect history [--json] [--file FILE] [--last N]";

struct SOptions {
  bool json = false;
  std::u16string file;
  std::uint64_t last = 0;  // 0: all
};

// 64 bits on every build: a count the user gives means the same on x86.
bool ParseCount(const std::u16string& text, std::uint64_t* value) {
  if (text.empty()) return false;
  std::uint64_t number = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return false;
    const std::uint64_t digit = static_cast<std::uint64_t>(c - u'0');
    if (number > (UINT64_MAX - digit) / 10) return false;
    number = number * 10 + digit;
  }
  *value = number;
  return number != 0;
}

bool ParseOptions(const Args& args, SOptions* options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::u16string& arg = args[i];
    if (arg == u"--json") {
      options->json = true;
      continue;
    }
    if (i + 1 >= args.size()) return false;
    const std::u16string& value = args[++i];
    if (arg == u"--file" && !value.empty()) options->file = value;
    else if (arg == u"--last" && ParseCount(value, &options->last)) continue;
    else return false;
  }
  return true;
}

bool EndsWithJsonl(const std::u16string& path) {
  static constexpr std::u16string_view kExtension = u".jsonl";
  if (path.size() < kExtension.size()) return false;
  for (std::size_t i = 0; i < kExtension.size(); ++i) {
    char16_t c = path[path.size() - kExtension.size() + i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != kExtension[i]) return false;
  }
  return true;
}

// The files to read, older first.
std::vector<std::u16string> JournalFiles(const SOptions& options) {
  if (!options.file.empty()) {
    if (!EndsWithJsonl(options.file)) return {options.file};
    const std::size_t stem = options.file.size() - 6;
    return {options.file.substr(0, stem) + u".1" + options.file.substr(stem), options.file};
  }
  const std::optional<std::u16string> folder = PurgeletJournalFolder();
  if (!folder) return {};
  return {*folder + u"\\" + kOlderJournalFileName, *folder + u"\\" + kJournalFileName};
}

std::string FileStateText(const SJournalFileRead& f) {
  const std::string error = f.error != 0 ? " (error " + std::to_string(f.error) + ")" : "";
  switch (f.state) {
    case EJournalFileState::Missing: return "not there";
    case EJournalFileState::Unreadable: return "there, but cannot be read" + error;
    case EJournalFileState::Read: break;
  }
  const std::string bytes = std::to_string(f.bytes) + (f.bytes == 1 ? " byte" : " bytes");
  if (f.copyOfCurrentStart) {
    return bytes + ", a copy of the start of the current file (a turn-over cut short): its lines are read there, once";
  }
  const std::string counts = bytes + ", " + std::to_string(f.lines) + (f.lines == 1 ? " line" : " lines");
  return f.readFailed ? "a read failed after " + counts : counts;
}

bool Failed(const SJournalFileRead& f) { return f.state == EJournalFileState::Unreadable || f.readFailed; }

std::string Header(const SJournalRead& read, std::uint64_t shown) {
  const CJournalHistory& history = read.history;
  std::string t = "journal files, older first:\n";
  for (const SJournalFileRead& f : read.files) t += "  " + PrintableText(f.path) + ": " + FileStateText(f) + "\n";
  if (!read.consistent) {
    t += "(the journal changed while it was read, at each of " + std::to_string(kJournalReadTries) +
         " tries: lines may be missing, twice or cut)\n";
  }
  const std::uint64_t passes = history.passCount();
  if (passes == 0) return t + "no passes recorded\n";
  t += std::to_string(passes) + (passes == 1 ? " pass" : " passes") + " recorded";
  if (shown < passes) t += ", the " + std::to_string(shown) + " newest";
  t += ", newest first\n";
  if (history.passesNotHeld() != 0) {
    t += "(the " + std::to_string(history.passesNotHeld()) + " oldest are not shown: history holds at most " +
         std::to_string(kHistoryHeldBytes >> 20) + " MiB of passes)\n";
  }
  return t;
}

void Write(std::FILE* out, const std::string& text) { std::fwrite(text.data(), 1, text.size(), out); }

}  // namespace

int RunHistoryCommand(const Args& args, std::FILE*, std::FILE* out, std::FILE* err) {
  SOptions options;
  if (!ParseOptions(args, &options)) return UsageError(err, kUsage);
  const std::vector<std::u16string> paths = JournalFiles(options);
  if (paths.empty()) {
    std::fprintf(err, "purgelet-inspect history: there is no local application data folder to find the journal in; "
                      "name the journal with --file\n");
    return 1;
  }
  const SJournalRead read = ReadJournal(paths, options.json);
  const CJournalHistory& history = read.history;
  int code = 0;
  for (const SJournalFileRead& f : read.files) {
    if (!Failed(f)) continue;
    std::fprintf(err, "purgelet-inspect history: %s: %s\n", PrintableText(f.path).c_str(), FileStateText(f).c_str());
    code = 1;
  }
  // Entry by entry, so that the answer is never held whole beside the history.
  const std::vector<const SPassHistory*> entries = NewestEntries(history, options.last);
  if (options.json) {
    for (const SPassHistory* p : entries) Write(out, EntryJson(*p));
    if (history.passesNotHeld() != 0 && entries.size() == history.entries().size()) {
      SNotListedRecord notListed;
      notListed.event = "notListed";
      notListed.passes = history.passesNotHeld();
      Write(out, AsciiJson(RecordToJson(notListed)) + "\n");
    }
    return code;
  }
  std::uint64_t shown = 0;
  for (const SPassHistory* p : entries) shown += p->id.empty() ? 0 : 1;
  Write(out, Header(read, shown));
  for (const SPassHistory* p : entries) Write(out, "\n" + EntryText(history, *p));
  return code;
}

}  // namespace pellorin
