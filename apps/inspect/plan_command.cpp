// purgelet-inspect plan [--json] [--settings FILE] [--tasklist FILE] [--now SECONDS]
//                       [--last-clean-time SECONDS]
// A dry run of one Purgelet pass: the pass's own decision (cleanup/cleanup_plan.h), made through
// the same seams, shown instead of carried out. It deletes and writes nothing. By default it
// reads what Purgelet reads (config\preferences.ini beside this program, the client's registry
// key and task list); the options swap one seam each, so the plan also runs outside Windows:
// --settings another settings file, --tasklist another task list file, --now another clock,
// --last-clean-time a client key that holds that LastCleanTime.
//
// It looks past the pass's stops (space not low, not due, no key) to show what a due pass would
// do with the folder; "cleanupWouldRun" says whether this pass would.
//
// --json gives one object, the record of apps/inspect/plan_record.h.
#include <cinttypes>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/inspect/inspect.h"
#include "apps/inspect/plan_record.h"
#include "apps/inspect/printable_text.h"
#include "cleanup/cleanup_plan.h"
#include "cleanup/module_folder.h"
#include "cleanup/pass_journal.h"
#include "cleanup/task_list_names.h"

namespace pellorin {

namespace {

constexpr const char* kUsage =
    "usage: purgelet-inspect plan [--json] [--settings FILE] [--tasklist FILE] [--now SECONDS] "
    "[--last-clean-time SECONDS]";

struct SOptions {
  bool json = false;
  std::u16string settingsPath;
  std::u16string taskListPath;
  std::optional<std::int64_t> now;
  std::optional<std::int64_t> lastCleanTime;
};

bool ParseSeconds(const std::u16string& text, std::int64_t* value) {
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == u'-';
  if (negative) ++i;
  if (i == text.size()) return false;
  std::int64_t number = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9') return false;
    const int digit = text[i] - u'0';
    if (number > (INT64_MAX - digit) / 10) return false;
    number = number * 10 + digit;
  }
  *value = negative ? -number : number;
  return true;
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
    std::int64_t seconds = 0;
    if (arg == u"--settings" && !value.empty()) options->settingsPath = value;
    else if (arg == u"--tasklist" && !value.empty()) options->taskListPath = value;
    else if (arg == u"--now" && ParseSeconds(value, &seconds)) options->now = seconds;
    else if (arg == u"--last-clean-time" && ParseSeconds(value, &seconds)) options->lastCleanTime = seconds;
    else return false;
  }
  return true;
}

// The client's key for reading only; with --last-clean-time a key that holds that value
// whether or not the machine has one (other values still come from the machine's key).
class CPlanRegistry final : public IClientRegistry {
 public:
  explicit CPlanRegistry(std::optional<std::int64_t> lastCleanTime) : lastCleanTime_(lastCleanTime) {}

  std::unique_ptr<IClientKey> OpenClientKey() override {
    std::unique_ptr<IClientKey> real = SystemRegistry().OpenClientKey();
    if (!real && !lastCleanTime_) return nullptr;
    return std::make_unique<CKey>(std::move(real), lastCleanTime_);
  }

 private:
  class CKey final : public IClientKey {
   public:
    CKey(std::unique_ptr<IClientKey> real, std::optional<std::int64_t> lastCleanTime)
        : real_(std::move(real)), lastCleanTime_(lastCleanTime) {}
    std::uint64_t ReadQword(const char16_t* name) const override {
      if (lastCleanTime_ && std::u16string_view(name) == kLastCleanTimeValue) {
        return static_cast<std::uint64_t>(*lastCleanTime_);
      }
      return real_ ? real_->ReadQword(name) : 0;
    }
    void WriteQword(const char16_t*, std::uint64_t) override {}  // a dry run writes nothing
    SRegistryText ReadText(const char16_t* name, std::size_t capacity) const override {
      return real_ ? real_->ReadText(name, capacity) : SRegistryText{};
    }

   private:
    std::unique_ptr<IClientKey> real_;
    std::optional<std::int64_t> lastCleanTime_;
  };

  std::optional<std::int64_t> lastCleanTime_;
};

// A dry run deletes nothing; the plan never reaches it, and it would refuse.
class CNoRemover final : public IFileRemover {
 public:
  SRemoveResult RemoveFileIf(const std::u16string&, const StillAsJudged&) override { return {ERemoveFailure::Other, 0}; }
  SRemoveResult RemoveFileAtRestart(const std::u16string&) override { return {ERemoveFailure::Other, 0}; }
};

struct SShownPlan {
  std::optional<std::u16string> settingsPath;  // none: this program's own path came back cut
  const char* lastCleanTimeFrom = nullptr;  // "registry", "option", or none without a key
  SCleanupPlan plan;
};

SShownPlan MakePlan(const SOptions& options) {
  SShownPlan shown;
  if (!options.settingsPath.empty()) {
    shown.settingsPath = options.settingsPath;
  } else if (const std::optional<std::u16string> folder = GetModuleFolder()) {
    shown.settingsPath = SettingsPathIn(*folder);
  }
  const std::unique_ptr<ISettingsFile> settings =
      shown.settingsPath ? OpenSettingsFile(*shown.settingsPath) : NoSettingsFile();
  CPlanRegistry registry(options.lastCleanTime);
  CNoRemover remover;
  const CFixedNowClock fixedClock(options.now.value_or(0));
  const IClock& clock = options.now ? static_cast<const IClock&>(fixedClock) : SystemClock();
  CTaskListNameSource located(registry);
  CTaskListFileNameSource named(options.taskListPath);
  IProtectedNameSource& names = options.taskListPath.empty() ? static_cast<IProtectedNameSource&>(located) : named;
  // Only asked which files are its own: a dry run writes no record.
  const std::unique_ptr<IPassJournal> journal = OpenPassJournal(PurgeletJournalFolder());
  const SCleanupEnv env{*settings, registry, SystemDiskSpace(), SystemDirectoryReader(), remover, names, clock,
                        SystemWaiter(), journal.get()};
  shown.plan = PlanCleanup(env, EPlanScope::Preview);
  shown.plan.key.reset();
  if (shown.plan.keyOpened) shown.lastCleanTimeFrom = options.lastCleanTime ? "option" : "registry";
  return shown;
}

// In words, for the text form.
std::string TaskListReasonText(const STaskListOutcome& outcome) {
  const std::string error = outcome.systemError != 0 ? " (error " + std::to_string(outcome.systemError) + ")" : "";
  switch (outcome.reason) {
    case ETaskListReason::None: return "";
    case ETaskListReason::NoClientKey: return "no client key";
    case ETaskListReason::NoDataFolderValue: return "no AppDataPath in the client's key";
    case ETaskListReason::NoDataFolder: return "the data folder is not there";
    case ETaskListReason::NoFile: return "no task list file in the data folder";
    case ETaskListReason::DataFolderEmpty: return "AppDataPath is empty";
    case ETaskListReason::DataFolderOtherType: return "AppDataPath is neither REG_SZ nor REG_EXPAND_SZ";
    case ETaskListReason::DataFolderMalformed: return "AppDataPath is not one terminated text";
    case ETaskListReason::DataFolderTooLong: return "AppDataPath is 260 characters or more";
    case ETaskListReason::DataFolderUnknownVariable: return "AppDataPath names an environment variable that is not set";
    case ETaskListReason::DataFolderQueryFailed: return "AppDataPath could not be read";
    case ETaskListReason::DataFolderUnreachable: return "the data folder cannot be reached" + error;
    case ETaskListReason::PathTooLong: return "the task list's path is 260 characters or more";
    case ETaskListReason::FileRefused: return "the file cannot be opened" + error;
    case ETaskListReason::ReadFailed: return "a read of the file failed";
  }
  return "?";
}

std::string Number(std::int64_t n) { return std::to_string(n); }
std::string Number(std::uint64_t n) { return std::to_string(n); }

std::string TaskListLine(const SCleanupPlan& plan) {
  const std::string count = ", " + std::to_string(plan.names.size()) + " protected names";
  const std::string why = TaskListReasonText(*plan.taskList);
  const std::string tries = std::to_string(plan.taskListTries) + (plan.taskListTries == 1 ? " try" : " tries");
  switch (plan.taskList->state) {
    case ETaskListState::Absent: return "none (" + why + "): nothing is protected";
    case ETaskListState::Read: return "read" + count;
    case ETaskListState::Damaged: return "damaged: every old file is kept" + count + " before the damage";
    case ETaskListState::Unreadable:
      return "there, or maybe there, but cannot be read (" + why + ", " + tries + "): every old file is kept";
  }
  return "?";
}

std::string Text(const SShownPlan& shown) {
  const SCleanupPlan& plan = shown.plan;
  const SFreeSpaceCheck& space = plan.space;
  // Names and texts from outside, escaped as history escapes them: a file name can hold control
  // characters that would steer the terminal.
  auto u8 = [](const std::u16string& s) { return PrintableText(s); };
  auto yes = [](bool b) { return b ? "yes" : "no"; };
  std::string t;
  t += "settings file      " +
       (shown.settingsPath ? u8(*shown.settingsPath) : std::string("unknown: this program's path is too long")) + "\n";
  t += "CleanSpace         \"" + u8(space.cleanSpaceText) + "\" -> " + GigabytesText(space.gigabytes) + " GB -> threshold " +
       (space.thresholdBytes ? Number(*space.thresholdBytes) + " bytes" : std::string("beyond range (always low)")) +
       "\n";
  t += "TempDir            \"" + u8(space.tempDir) + "\" on drive " + u8(space.driveRoot);
  if (space.tempDirState == ETempDirState::Cut) t += " (fills the 260-character buffer: maybe cut, never listed)";
  if (space.tempDirState == ETempDirState::NoSettings) t += " (no settings file)";
  t += "\n";
  t += "free bytes         " +
       (space.freeBytes ? Number(*space.freeBytes) : std::string("unknown (counts as not low)")) + "\n";
  t += "space low          " + std::string(yes(space.low)) + "\n";
  t += "CleanTime          " + std::to_string(plan.cleanTimeRead) + " -> " + std::to_string(plan.cleanTimeDays) +
       " days\n";
  t += "now                " + Number(plan.now) + " (" + UtcText(plan.now) + ")\n";
  if (plan.keyOpened) {
    t += "LastCleanTime      " + Number(plan.lastCleanTime) + " (" + UtcText(plan.lastCleanTime) + ", from " +
         shown.lastCleanTimeFrom + "), " + Number(plan.daysSince) + " days ago\n";
  } else {
    t += "LastCleanTime      no client key: Purgelet does nothing\n";
  }
  t += "cleanup due        " + std::string(yes(plan.due)) + "\n";
  t += "cleanup would run  " + std::string(yes(plan.cleanupRuns)) + "\n";
  if (!plan.folderListed) {
    t += "temporary folder   not listed: nothing to delete, task list not read\n";
    return t;
  }
  t += "task list          " + TaskListLine(plan) + "\n";
  t += "old files (at least " + std::to_string(plan.cleanTimeDays) + " days):\n";
  char age[48], size[48];
  for (const SPlannedEntry& e : plan.entries) {
    if (!IsCandidate(e.fate)) continue;
    std::snprintf(age, sizeof age, "%6" PRId64 " days  ", e.ageDays);
    std::snprintf(size, sizeof size, "%14" PRIu64 " bytes  ", e.size);
    t += std::string(e.fate == EEntryFate::Delete ? "  delete  " : "  keep    ") + age + size + u8(e.path);
    if (e.fate == EEntryFate::KeptByName) {
      t += "   kept by \"" + u8(plan.names[static_cast<std::size_t>(e.keptByName)]) + "\"";
    } else if (e.fate == EEntryFate::KeptByTaskList) {
      t += "   kept: the task list cannot be trusted";
    } else if (e.fate == EEntryFate::KeptAsJournal) {
      t += "   kept: the pass journal's own file";
    } else if (e.fate == EEntryFate::Unreachable) {
      t += "   kept: no path reaches exactly this file";
    } else if (e.deletePath != e.path) {
      t += "   as " + u8(e.deletePath);
    }
    t += "\n";
  }
  t += "left alone:\n";
  for (const SPlannedEntry& e : plan.entries) {
    if (IsCandidate(e.fate)) continue;
    const std::string reason = EntryFateName(e.fate);
    if (e.fate == EEntryFate::Young) std::snprintf(age, sizeof age, "%6" PRId64 " days  ", e.ageDays);
    else std::snprintf(age, sizeof age, "%12s", "");
    t += "  " + reason + std::string(reason.size() < 10 ? 10 - reason.size() : 1, ' ') + age + u8(e.path) + "\n";
  }
  t += "deletion order:\n";
  for (std::size_t i = 0; i < plan.deleteOrder.size(); ++i) {
    t += "  " + std::to_string(i + 1) + ". " + u8(plan.deleteOrder[i]) + "\n";
  }
  t += "would free         " + Number(plan.deleteBytes) + " bytes in " + std::to_string(plan.deleteOrder.size()) +
       " files\n";
  return t;
}

}  // namespace

int RunPlanCommand(const Args& args, std::FILE*, std::FILE* out, std::FILE* err) {
  SOptions options;
  if (!ParseOptions(args, &options)) return UsageError(err, kUsage);
  const SShownPlan shown = MakePlan(options);
  const std::string text =
      options.json ? AsciiJson(RecordToJson(PlanRecordOf(shown.plan, shown.settingsPath, shown.lastCleanTimeFrom))) + "\n"
                   : Text(shown);
  std::fwrite(text.data(), 1, text.size(), out);
  return 0;
}

}  // namespace pellorin
