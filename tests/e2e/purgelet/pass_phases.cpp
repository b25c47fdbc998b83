/*
 * Measures one cleanup pass by standing between it and the seams it calls: each wrapper opens a
 * scope for its phase, forwards the call unchanged and closes the scope when the call returns or
 * throws. The scopes and the two timers all work on one global clock, a stack on which an inner
 * phase pauses the outer one. The caller notes the process start first, opens the set-up timer
 * with the pass timer inside it, runs the pass on the wrapped environment and prints once the
 * timers are gone. A separate measurement repeats single pieces of the per-file work in loops and
 * prints what one call costs.
 */
#include "tests/e2e/purgelet/pass_phases.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "cleanup/temp_scan.h"
#include "platform/win/file_handle.h"
#include "platform/win/win32.h"

namespace timing {

using namespace pellorin;

namespace {

// Raw counter units, not a fixed unit of time; they become milliseconds or microseconds only when
// divided by QueryPerformanceFrequency at printing.
std::int64_t Ticks() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

// The phases entered and not yet left; only the innermost one's clock runs.
struct SPhaseClock {
  std::int64_t spent[kPhaseCount] = {};
  EPhase stack[16] = {};
  int depth = 0;
  std::int64_t since = 0;

  // Charges the time since the last switch to the phase that was running, then starts the new one.
  // Listing entered at 0, scan rule entered at 10 and left at 14, listing left at 20: the scan
  // rule gets 4, the listing 10 + 6 = 16.
  void Enter(EPhase phase) {
    const std::int64_t now = Ticks();
    if (depth > 0) spent[stack[depth - 1]] += now - since;
    if (depth < 16) stack[depth++] = phase;
    since = now;
  }
  // Charges the innermost phase and pops it. Resetting `since` restarts the clock of the phase
  // below, so the time just charged is not counted twice.
  void Leave() {
    const std::int64_t now = Ticks();
    if (depth > 0) spent[stack[--depth]] += now - since;
    since = now;
  }
};
// Shared by every scope and timer below with no lock, so the timed calls must all come from one
// thread and be strictly nested.
SPhaseClock g_clock;
double g_startMilliseconds = 0;
// Counts RemoveFileIf calls whatever their result; it is the divisor of the "a deletion" column.
std::size_t g_deletionCalls = 0;

class CPhaseScope {
 public:
  explicit CPhaseScope(EPhase phase) { g_clock.Enter(phase); }
  ~CPhaseScope() { g_clock.Leave(); }
  // A copy would leave the phase a second time in its destructor and pop a phase that is still
  // running.
  CPhaseScope(const CPhaseScope&) = delete;
  CPhaseScope& operator=(const CPhaseScope&) = delete;
};

class CTimedSettings final : public ISettingsFile {
 public:
  explicit CTimedSettings(const ISettingsFile& inner) : inner_(inner) {}
  int ReadInt(const char16_t* section, const char16_t* key, int fallback) const override {
    CPhaseScope scope(kSettings);
    return inner_.ReadInt(section, key, fallback);
  }
  std::u16string ReadText(const char16_t* section, const char16_t* key, const char16_t* fallback,
                          std::size_t capacity) const override {
    CPhaseScope scope(kSettings);
    return inner_.ReadText(section, key, fallback, capacity);
  }
  // Not timed: whatever this takes stays with the phase that is running at the call.
  bool Located() const override { return inner_.Located(); }

 private:
  const ISettingsFile& inner_;
};

// Owns the opened key, unlike the other wrappers, which hold references and need their inner seam
// to outlive them.
class CTimedKey final : public IClientKey {
 public:
  explicit CTimedKey(std::unique_ptr<IClientKey> inner) : inner_(std::move(inner)) {}
  ~CTimedKey() override {
    CPhaseScope scope(kRegistry);
    // Released by hand while the scope is open. Left to the member's own destruction, which
    // follows this body, the key's release would be charged to the surrounding phase.
    inner_.reset();
  }
  std::uint64_t ReadQword(const char16_t* name) const override {
    CPhaseScope scope(kRegistry);
    return inner_->ReadQword(name);
  }
  void WriteQword(const char16_t* name, std::uint64_t value) override {
    CPhaseScope scope(kRegistry);
    inner_->WriteQword(name, value);
  }
  SRegistryText ReadText(const char16_t* name, std::size_t capacity) const override {
    CPhaseScope scope(kRegistry);
    return inner_->ReadText(name, capacity);
  }

 private:
  std::unique_ptr<IClientKey> inner_;
};

class CTimedRegistry final : public IClientRegistry {
 public:
  explicit CTimedRegistry(IClientRegistry& inner) : inner_(inner) {}
  std::unique_ptr<IClientKey> OpenClientKey() override {
    CPhaseScope scope(kRegistry);
    std::unique_ptr<IClientKey> key = inner_.OpenClientKey();
    // A missing key must stay null, since a wrapper around null would look like an open key and
    // dereference null on its first read.
    if (!key) return nullptr;
    return std::make_unique<CTimedKey>(std::move(key));
  }

 private:
  IClientRegistry& inner_;
};

class CTimedDisk final : public IDiskSpace {
 public:
  explicit CTimedDisk(const IDiskSpace& inner) : inner_(inner) {}
  bool TotalFreeBytes(const std::u16string& root, std::uint64_t* bytes) const override {
    CPhaseScope scope(kDisk);
    return inner_.TotalFreeBytes(root, bytes);
  }

 private:
  const IDiskSpace& inner_;
};

class CTimedDirectory final : public IDirectoryReader {
 public:
  explicit CTimedDirectory(const IDirectoryReader& inner) : inner_(inner) {}
  bool ForEachEntry(const std::u16string& pattern,
                    const std::function<void(const SDirectoryEntry&)>& visit) const override {
    CPhaseScope scope(kListing);
    return inner_.ForEachEntry(pattern, [&](const SDirectoryEntry& entry) {
      // Opened for each entry inside the listing's scope, so the listing's clock stands still
      // while the visitor judges the entry and runs on when the visitor returns.
      CPhaseScope rule(kScanRule);
      visit(entry);
    });
  }

 private:
  const IDirectoryReader& inner_;
};

class CTimedRemover final : public IFileRemover {
 public:
  explicit CTimedRemover(IFileRemover& inner) : inner_(inner) {}
  SRemoveResult RemoveFileIf(const std::u16string& path, const StillAsJudged& stillAsJudged) override {
    CPhaseScope scope(kDeletion);
    ++g_deletionCalls;
    return inner_.RemoveFileIf(path, [&](const SFileStamp& stamp) {
      // The check is called back from within the deletion, so its time is taken out of kDeletion.
      CPhaseScope check(kCheck);
      return stillAsJudged(stamp);
    });
  }
  // Charged to kDeletion but not counted as a deletion call.
  SRemoveResult RemoveFileAtRestart(const std::u16string& path) override {
    CPhaseScope scope(kDeletion);
    return inner_.RemoveFileAtRestart(path);
  }

 private:
  IFileRemover& inner_;
};

class CTimedNames final : public IProtectedNameSource {
 public:
  explicit CTimedNames(IProtectedNameSource& inner) : inner_(inner) {}
  STaskListOutcome Collect(std::vector<std::u16string>& names) override {
    CPhaseScope scope(kTaskList);
    return inner_.Collect(names);
  }

 private:
  IProtectedNameSource& inner_;
};

class CTimedClock final : public IClock {
 public:
  explicit CTimedClock(const IClock& inner) : inner_(inner) {}
  // Untimed like SteadyMilliseconds; only the local-time conversions have a phase of their own.
  std::int64_t Now() const override { return inner_.Now(); }
  bool LocalToTime(const SLocalTime& local, std::int64_t* seconds) const override {
    CPhaseScope scope(kLocalTime);
    return inner_.LocalToTime(local, seconds);
  }
  std::int64_t UtcOffsetAt(std::int64_t t) const override {
    CPhaseScope scope(kLocalTime);
    return inner_.UtcOffsetAt(t);
  }
  std::int64_t SteadyMilliseconds() const override { return inner_.SteadyMilliseconds(); }

 private:
  const IClock& inner_;
};

class CTimedJournal final : public IPassJournal {
 public:
  explicit CTimedJournal(IPassJournal& inner) : inner_(inner) {}
  void Append(std::string_view lines, std::string_view head) override {
    CPhaseScope scope(kJournal);
    inner_.Append(lines, head);
  }
  bool IsJournalFile(const std::u16string& path) const override {
    CPhaseScope scope(kJournal);
    return inner_.IsJournalFile(path);
  }

 private:
  IPassJournal& inner_;
};

}  // namespace

// Holds the wrappers and the environment that refers to them. Members are initialised in the order
// of declaration, so `env` must stay last: it takes `journal.get()`, which has to be set by then.
// The waiter is passed on unwrapped, so waiting counts towards the phase around it, and a null
// journal stays null.
struct CTimedSeams::SImpl {
  explicit SImpl(const SCleanupEnv& inner)
      : settings(inner.settings),
        registry(inner.registry),
        disk(inner.disk),
        directory(inner.directory),
        remover(inner.remover),
        names(inner.names),
        clock(inner.clock),
        journal(inner.journal != nullptr ? std::make_unique<CTimedJournal>(*inner.journal) : nullptr),
        env{settings, registry, disk, directory, remover, names, clock, inner.waiter, journal.get()} {}

  CTimedSettings settings;
  CTimedRegistry registry;
  CTimedDisk disk;
  CTimedDirectory directory;
  CTimedRemover remover;
  CTimedNames names;
  CTimedClock clock;
  std::unique_ptr<CTimedJournal> journal;
  SCleanupEnv env;
};

CTimedSeams::CTimedSeams(const SCleanupEnv& inner) : impl_(new SImpl(inner)) {}
CTimedSeams::~CTimedSeams() { delete impl_; }
// The reference, and the wrappers it leads to, are valid only while this object lives.
const SCleanupEnv& CTimedSeams::Env() const { return impl_->env; }

CSetUpTimer::CSetUpTimer() { g_clock.Enter(kSetUp); }
CSetUpTimer::~CSetUpTimer() { g_clock.Leave(); }
// Entered inside a CSetUpTimer, this pauses kSetUp until the pass timer is destroyed; what no seam
// claims meanwhile lands in kPassOther.
CPassTimer::CPassTimer() { g_clock.Enter(kPassOther); }
CPassTimer::~CPassTimer() { g_clock.Leave(); }

void NoteProcessStart() {
  FILETIME created, exited, kernel, user, now;
  // Read before GetProcessTimes so that this call's own cost is not counted as start-up.
  GetSystemTimePreciseAsFileTime(&now);
  // On failure the start is left at 0 and printed as 0.0 ms.
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return;
  const auto ticks = [](const FILETIME& t) { return (static_cast<std::int64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
  // FILETIME counts steps of 100 ns, 10000 to the millisecond: a difference of 250000 gives 25.0
  // ms.
  g_startMilliseconds = static_cast<double>(ticks(now) - ticks(created)) / 10000.0;
}

// Reads only time already charged, so the timers must have been destroyed before; a phase still
// open lacks its last stretch.
void PrintPhases(std::FILE* out) {
  const std::size_t filesDeleted = g_deletionCalls;
  // Indexed by EPhase, so the order must follow the enum.
  static const char* const kNames[kPhaseCount] = {
      "start (loader, DLLs, C runtime)", "set-up (pass lock, program's folder, journal's folder)", "settings file", "free space", "registry", "task list (read, links parsed)",
      "listing (FindFirstFileW/FindNextFileW, entries made)", "scan rule (age, entry kept)",
      "local-time conversion (mktime)", "deletions (open, FileBasicInfo, disposition, close)",
      "check of the deletion's stamp", "journal file (folder, open, lock, append)",
      "the rest of the pass (matching, fates, records' text, ...)"};
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  const auto ms = [&](std::int64_t ticks) { return 1000.0 * static_cast<double>(ticks) / static_cast<double>(frequency.QuadPart); };
  double pass = 0;
  // The start is left out of the total: it comes from another clock and is never entered on the
  // stack. The shares of the other phases therefore add up to 100 %.
  for (int phase = kStart + 1; phase < kPhaseCount; ++phase) pass += ms(g_clock.spent[phase]);
  std::fprintf(out, "  %-60s %9.1f ms\n", kNames[kStart], g_startMilliseconds);
  for (int phase = kStart + 1; phase < kPhaseCount; ++phase) {
    const double spent = ms(g_clock.spent[phase]);
    std::fprintf(out, "  %-60s %9.1f ms %5.1f %%", kNames[phase], spent, pass > 0 ? 100.0 * spent / pass : 0.0);
    // Every phase is divided by the deletion calls, not just kDeletion: 50 ms over 1000 calls
    // prints 50.0 us.
    if (filesDeleted > 0) std::fprintf(out, " %8.1f us a deletion", 1000.0 * spent / static_cast<double>(filesDeleted));
    std::fprintf(out, "\n");
  }
  std::fprintf(out, "  %-60s %9.1f ms, %zu deletion calls\n", "all but the start", pass,
               filesDeleted);
}

}  // namespace timing

namespace timing {

namespace {

// Microseconds per call of `work`, which makes `calls` calls: the median of five runs.
template <typename Work>
double MicrosecondsPerCall(std::size_t calls, Work work) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  std::vector<double> runs;
  for (int run = 0; run < 5; ++run) {
    const std::int64_t start = Ticks();
    work();
    // At a frequency of 10,000,000, 20000 ticks over 100 calls are 2000 us, or 20 us a call. The
    // divisor is at least 1, so an empty folder does not divide by zero.
    runs.push_back(1e6 * static_cast<double>(Ticks() - start) / static_cast<double>(frequency.QuadPart) /
                   static_cast<double>(std::max<std::size_t>(calls, 1)));
  }
  std::sort(runs.begin(), runs.end());
  // The middle of five sorted runs; the index must change with the number of runs.
  return runs[2];
}

}  // namespace

void PrintCallCosts(std::FILE* out, const std::u16string& folder) {
  const std::u16string pattern = pellorin::ListingPattern(folder);
  std::size_t entries = 0;
  // Counted through the seam beforehand, and used as the divisor of all three listing rows so that
  // they can be compared.
  pellorin::SystemDirectoryReader().ForEachEntry(pattern, [&](const SDirectoryEntry&) { ++entries; });
  const auto row = [&](const char* what, double us) { std::fprintf(out, "  %-62s %8.2f us\n", what, us); };
  std::fprintf(out, "%zu entries in the folder\n", entries);

  row("FindFirstFileW/FindNextFileW, a listed entry", MicrosecondsPerCall(entries, [&] {
        WIN32_FIND_DATAW data;
        const HANDLE find = FindFirstFileW(W(pattern), &data);
        if (find == INVALID_HANDLE_VALUE) return;
        // The body is empty because only the walk is measured; FindFirstFileW has already
        // delivered the first entry.
        while (FindNextFileW(find, &data)) {
        }
        FindClose(find);
      }));
  row("the listing seam (IDirectoryReader), a listed entry", MicrosecondsPerCall(entries, [&] {
        pellorin::SystemDirectoryReader().ForEachEntry(pattern, [](const SDirectoryEntry&) {});
      }));
  row("the scan with its rule (ListFolderEntries), a listed entry", MicrosecondsPerCall(entries, [&] {
        // A fresh vector for each run, so every run pays for its growth and none starts with the
        // entries of the last.
        std::vector<pellorin::SListedEntry> listed;
        pellorin::ListFolderEntries(pellorin::SystemDirectoryReader(), pellorin::SystemClock(), folder, 10, listed);
      }));
  constexpr std::size_t kCalls = 20000;
  FILETIME written;
  GetSystemTimeAsFileTime(&written);
  SLocalTime local{};
  row("FileTimeToLocalFileTime and FileTimeToSystemTime", MicrosecondsPerCall(kCalls, [&] {
        // Also fills `local`, which the next row converts back, so this row has to run first.
        for (std::size_t i = 0; i < kCalls; ++i) pellorin::LocalCalendarOf(written, &local);
      }));
  std::int64_t seconds = 0;
  row("the C library's local-time conversion (_mktime64)", MicrosecondsPerCall(kCalls, [&] {
        for (std::size_t i = 0; i < kCalls; ++i) pellorin::SystemClock().LocalToTime(local, &seconds);
      }));
  row("the zone's offset at a time (_localtime64_s)", MicrosecondsPerCall(kCalls, [&] {
        // The mask keeps the argument between 0 and 16777215, within about 194 days of the epoch,
        // however large the running sum grows.
        for (std::size_t i = 0; i < kCalls; ++i) seconds += pellorin::SystemClock().UtcOffsetAt(seconds & 0xFFFFFF);
      }));
  row("an allocation of 64 bytes and its release", MicrosecondsPerCall(kCalls, [&] {
        for (std::size_t i = 0; i < kCalls; ++i) {
          // 31 characters and the terminator, at two bytes each, make the 64 bytes.
          std::u16string text(31, u'x');
          seconds += text.size();
        }
      }));
}

}  // namespace timing
