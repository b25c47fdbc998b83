// Fakes behind the seam for the cleanup tests: each records what the pass asked of it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cleanup/cleanup_env.h"
#include "tests/support/fake_registry.h"

namespace pellorin {

class CFakeSettings final : public ISettingsFile {
 public:
  std::map<std::u16string, std::u16string> values;  // keys of section Ormel
  bool located = true;  // false: a stand-in that gives every fallback
  mutable std::vector<std::u16string> reads;

  bool Located() const override { return located; }

  int ReadInt(const char16_t* section, const char16_t* key, int fallback) const override {
    reads.push_back(key);
    const auto it = located ? Find(section, key) : nullptr;
    if (!it) return fallback;
    // Sign and decimal digits, as the profile functions read them.
    std::size_t i = 0;
    const std::u16string& v = *it;
    const bool negative = !v.empty() && v[0] == u'-';
    if (!v.empty() && (v[0] == u'-' || v[0] == u'+')) ++i;
    std::int64_t n = 0;
    for (; i < v.size() && v[i] >= u'0' && v[i] <= u'9'; ++i) n = n * 10 + (v[i] - u'0');
    return static_cast<int>(negative ? -n : n);
  }

  std::u16string ReadText(const char16_t* section, const char16_t* key, const char16_t* fallback,
                          std::size_t capacity) const override {
    reads.push_back(key);
    const auto it = located ? Find(section, key) : nullptr;
    std::u16string text = it ? *it : std::u16string(fallback);
    text = text.substr(0, text.find(u'\0'));
    if (text.size() > capacity - 1) text.resize(capacity - 1);
    return text;
  }

  bool WasRead(const std::u16string& key) const {
    for (const auto& r : reads) {
      if (r == key) return true;
    }
    return false;
  }

 private:
  const std::u16string* Find(const char16_t* section, const char16_t* key) const {
    if (std::u16string(section) != u"Ormel") return nullptr;
    const auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
  }
};

class CFakeDisk final : public IDiskSpace {
 public:
  bool works = true;
  std::uint64_t freeBytes = 0;
  mutable std::vector<std::u16string> roots;

  bool TotalFreeBytes(const std::u16string& root, std::uint64_t* bytes) const override {
    roots.push_back(root);
    if (!works) return false;
    *bytes = freeBytes;
    return true;
  }
};

// Local calendar times read as UTC, with mktime's blind spots: no result before 1970 or after 3000.
class CFakeClock final : public IClock {
 public:
  mutable std::int64_t now = 0;
  std::int64_t step = 0;  // added after every Now(), to tell reads apart

  std::int64_t Now() const override {
    const std::int64_t value = now;
    now += step;
    return value;
  }
  mutable std::int64_t steady = 0;  // milliseconds; a test moves it on
  std::int64_t SteadyMilliseconds() const override { return steady; }

  bool LocalToTime(const SLocalTime& t, std::int64_t* seconds) const override {
    if (t.year < 1970 || t.year > 3000) return false;
    *seconds = DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
    return true;
  }

  // The calendar fields of `seconds` read as UTC: what the scan gets back through LocalToTime.
  static SLocalTime CalendarOf(std::int64_t seconds) {
    std::int64_t days = seconds / 86400, rest = seconds % 86400;
    if (rest < 0) rest += 86400, --days;
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int y = static_cast<int>(yoe + era * 400 + (m <= 2));
    return {y, m, d, static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60)};
  }
};

class CFakeDirectory final : public IDirectoryReader {
 public:
  std::map<std::u16string, std::vector<SDirectoryEntry>> folders;  // by pattern
  mutable std::vector<std::u16string> patterns;

  bool ForEachEntry(const std::u16string& pattern,
                    const std::function<void(const SDirectoryEntry&)>& visit) const override {
    patterns.push_back(pattern);
    const auto it = folders.find(pattern);
    if (it == folders.end() || it->second.empty()) return false;
    for (const SDirectoryEntry& entry : it->second) visit(entry);
    return true;
  }

  static SDirectoryEntry File(std::u16string name, std::int64_t writtenAt) {
    return {std::move(name), 0x20, true, CFakeClock::CalendarOf(writtenAt)};
  }
  static SDirectoryEntry Folder(std::u16string name, std::uint32_t extraBits = 0) {
    return {std::move(name), 0x10 | extraBits, true, CFakeClock::CalendarOf(0)};
  }
};

// Every path holds a file written in 1970 (as old as files get) unless `found` says what the
// deletion finds there now.
class CFakeRemover final : public IFileRemover {
 public:
  std::set<std::u16string> inUse;                     // the deletion fails: held by someone
  std::map<std::u16string, ERemoveFailure> refusals;  // the deletion fails so
  std::map<std::u16string, SFileStamp> found;         // what the handle finds at the path now
  bool canSchedule = true;
  std::vector<std::u16string> calls;  // "delete:path" / "schedule:path", in order
  std::function<void()> onDelete;     // at each deletion call, first

  SRemoveResult RemoveFileIf(const std::u16string& path, const StillAsJudged& stillAsJudged) override {
    if (onDelete) onDelete();
    calls.push_back(u"delete:" + path);
    if (const auto it = refusals.find(path); it != refusals.end()) return {it->second, 1000 + static_cast<std::uint32_t>(it->second)};
    // Held or not, the file is asked about first, as the system's remover asks.
    const auto it = found.find(path);
    if (!stillAsJudged(it != found.end() ? it->second : OldFile())) return {ERemoveFailure::Changed, 0};
    if (inUse.count(path)) return {ERemoveFailure::InUse, 32};
    return {};
  }
  SRemoveResult RemoveFileAtRestart(const std::u16string& path) override {
    calls.push_back(u"schedule:" + path);
    if (canSchedule) return {};
    return {ERemoveFailure::Denied, 5};
  }

  static SFileStamp OldFile() { return {0x20, true, {1970, 1, 1, 0, 0, 0}}; }
  static SFileStamp FileWrittenAt(std::int64_t seconds) { return {0x20, true, CFakeClock::CalendarOf(seconds)}; }
};

class CFakeNames final : public IProtectedNameSource {
 public:
  std::vector<std::u16string> names;
  ETaskListState state = ETaskListState::Read;
  ETaskListReason reason = ETaskListReason::None;  // with Absent or Unreadable
  int busyTries = 0;  // the first calls find the list held open by the client
  int calls = 0;

  STaskListOutcome Collect(std::vector<std::u16string>& out) override {
    if (++calls <= busyTries) return {ETaskListState::Unreadable, ETaskListReason::FileRefused, 32};
    if (state == ETaskListState::Read || state == ETaskListState::Damaged) out.insert(out.end(), names.begin(), names.end());
    return {state, reason};
  }
};

// Keeps the records it is given, each without its line feed; `own` are the paths it calls its
// own files; `throws` makes every append fail as a journal out of memory would.
class CFakeJournal final : public IPassJournal {
 public:
  std::vector<std::string> records;
  std::vector<std::string> heads;   // beside records: what a new file their append starts would get first
  std::vector<std::size_t> blocks;  // how many records each append wrote
  std::set<std::u16string> own;
  bool throws = false;

  void Append(std::string_view lines, std::string_view head) override {
    if (throws) throw std::bad_alloc();
    std::size_t count = 0;
    for (std::size_t start = 0, end; start < lines.size(); start = end + 1, ++count) {
      end = lines.find('\n', start);
      if (end == std::string_view::npos) end = lines.size();  // a fault: every line ends in its line feed
      records.emplace_back(lines.substr(start, end - start));
      heads.emplace_back(head);
    }
    blocks.push_back(count);
  }
  bool IsJournalFile(const std::u16string& path) const override { return own.count(path) != 0; }

  // The records of one event, in order.
  std::vector<std::string> Events(const std::string& event) const {
    std::vector<std::string> out;
    for (const std::string& r : records) {
      if (r.find("\"event\":\"" + event + "\"") != std::string::npos) out.push_back(r);
    }
    return out;
  }
};

class CFakeWaiter final : public IWaiter {
 public:
  mutable std::vector<int> waits;
  void WaitMilliseconds(int milliseconds) const override { waits.push_back(milliseconds); }
};

// One of each, wired together.
struct SFakeWorld {
  CFakeSettings settings;
  CFakeRegistry registry;
  CFakeDisk disk;
  CFakeDirectory directory;
  CFakeRemover remover;
  CFakeNames names;
  CFakeClock clock;
  CFakeWaiter waiter;
  CFakeJournal journal;

  SCleanupEnv Env() { return {settings, registry, disk, directory, remover, names, clock, waiter, &journal}; }
};

}  // namespace pellorin
