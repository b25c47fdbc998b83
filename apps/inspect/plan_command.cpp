// purgelet-inspect plan [--json] [--settings FILE] [--tasklist FILE] [--now SECONDS]
//                       [--last-clean-time SECONDS]
// A dry run of one Purgelet pass: what it would read, decide, keep and delete. It deletes and
// writes nothing. By default it reads what Purgelet reads (config\preferences.ini beside this
// program, the client's registry key and task list); the options put files or times of one's
// own in their place, so the plan also runs outside Windows.
//
// --json gives one object:
//   {"settingsFile":s,"cleanSpace":{"text":s,"gigabytes":x,"thresholdBytes":n|null},
//    "tempDir":s,"driveRoot":s,"freeBytes":n|null,"spaceLow":b,
//    "cleanTime":{"read":n,"days":n},"now":n,"lastCleanTime":n|null,"lastCleanTimeFrom":s|null,
//    "daysSince":n|null,"due":b,"cleanupWouldRun":b,"folderListed":b,"taskListRead":b,
//    "protectedNames":[s,...],"candidates":[{"path":s,"ageDays":n,"keptBy":s|null},...],
//    "skipped":[{"path":s,"reason":"young"|"subfolder"|"undated","ageDays":n|null},...],
//    "deleteOrder":[s,...]}
// Candidates and the deletion order are shown whether or not a cleanup is due.
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/inspect/inspect.h"
#include "apps/inspect/json_writer.h"
#include "cleanup/clean_schedule.h"
#include "cleanup/free_space.h"
#include "cleanup/module_folder.h"
#include "cleanup/protection_matcher.h"
#include "cleanup/task_list_names.h"
#include "cleanup/temp_scan.h"
#include "codec/text_codecs.h"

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

struct SPlanEntry {
  std::u16string path;
  SEntryVerdict verdict;
  int keptBy = -1;  // index into the protected names, for candidates
};

struct SPlan {
  std::u16string settingsPath;
  std::u16string cleanSpaceText;
  float gigabytes = 0;
  std::optional<std::uint64_t> threshold;
  std::u16string tempDir;
  std::u16string driveRoot;
  std::optional<std::uint64_t> freeBytes;
  bool spaceLow = false;
  int cleanTimeRead = 0;
  int cleanTimeDays = 0;
  std::int64_t now = 0;
  std::optional<std::int64_t> lastCleanTime;
  const char* lastCleanTimeFrom = nullptr;
  bool due = false;
  bool folderListed = false;
  bool taskListRead = false;
  std::vector<std::u16string> names;
  std::vector<SPlanEntry> candidates;
  std::vector<SPlanEntry> skipped;
  std::vector<std::u16string> deleteOrder;
};

SPlan MakePlan(const SOptions& options) {
  SPlan plan;
  plan.settingsPath = options.settingsPath.empty() ? SettingsPathIn(GetModuleFolder()) : options.settingsPath;
  const std::unique_ptr<ISettingsFile> settings = OpenSettingsFile(plan.settingsPath);
  // The machine's calendar, but "now" as the options say.
  const CFixedNowClock clock(options.now ? *options.now : SystemClock().Now());
  plan.now = clock.Now();

  plan.cleanSpaceText = settings->ReadText(kSettingsSection, kCleanSpaceKey, u"1.5", kSettingsTextCapacity);
  plan.gigabytes = ClampCleanSpace(ParseCleanSpace(plan.cleanSpaceText));
  plan.threshold = ThresholdBytes(plan.gigabytes);
  plan.tempDir = settings->ReadText(kSettingsSection, kTempDirKey, u"", kSettingsTextCapacity);
  plan.driveRoot = TempDriveRoot(plan.tempDir);
  std::uint64_t freeBytes = 0;
  if (SystemDiskSpace().TotalFreeBytes(plan.driveRoot, &freeBytes)) plan.freeBytes = freeBytes;
  plan.spaceLow = plan.freeBytes && (!plan.threshold || *plan.freeBytes < *plan.threshold);

  plan.cleanTimeRead = settings->ReadInt(kSettingsSection, kCleanTimeKey, kMinimumCleanTimeDays);
  plan.cleanTimeDays = ReadCleanTime(*settings);
  if (options.lastCleanTime) {
    plan.lastCleanTime = options.lastCleanTime;
    plan.lastCleanTimeFrom = "option";
  } else if (const std::unique_ptr<IClientKey> key = SystemRegistry().OpenClientKey()) {
    plan.lastCleanTime = static_cast<std::int64_t>(key->ReadQword(kLastCleanTimeValue));
    plan.lastCleanTimeFrom = "registry";
  }
  plan.due = plan.lastCleanTime && IsCleanupDue(*plan.lastCleanTime, plan.now, plan.cleanTimeDays);

  if (!plan.tempDir.empty()) {
    plan.folderListed = SystemDirectoryReader().ForEachEntry(ListingPattern(plan.tempDir), [&](const SDirectoryEntry& e) {
      if (e.name == u"." || e.name == u"..") return;
      SPlanEntry entry{plan.tempDir + u"\\" + e.name, ClassifyEntry(e, plan.now, plan.cleanTimeDays, clock)};
      (entry.verdict.kind == EEntryKind::Old ? plan.candidates : plan.skipped).push_back(std::move(entry));
    });
  }
  if (plan.folderListed) {
    if (options.taskListPath.empty()) plan.taskListRead = CTaskListNameSource().Collect(plan.names);
    else plan.taskListRead = CTaskListFileNameSource(options.taskListPath).Collect(plan.names);
    const CProtectionMatcher matcher(plan.names);
    std::vector<std::u16string> paths;
    for (SPlanEntry& entry : plan.candidates) {
      entry.keptBy = matcher.FirstProtectingName(entry.path);
      paths.push_back(entry.path);
    }
    plan.deleteOrder = SelectForDeletion(paths, plan.names);
  }
  return plan;
}

const char* ReasonOf(EEntryKind kind) {
  switch (kind) {
    case EEntryKind::Young: return "young";
    case EEntryKind::Subfolder: return "subfolder";
    case EEntryKind::Undated: return "undated";
    case EEntryKind::Old: break;
  }
  return "old";
}

std::string Number(std::int64_t n) { return std::to_string(n); }
std::string Number(std::uint64_t n) { return std::to_string(n); }
template <typename T>
std::string NumberOrNull(const std::optional<T>& n) { return n ? Number(*n) : "null"; }
const char* Bool(bool b) { return b ? "true" : "false"; }

std::string Gigabytes(float gigabytes) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(gigabytes));
  return buffer;
}

std::string Json(const SPlan& plan) {
  std::string j = "{\"settingsFile\":";
  AppendJsonString(j, plan.settingsPath);
  j += ",\"cleanSpace\":{\"text\":";
  AppendJsonString(j, plan.cleanSpaceText);
  j += ",\"gigabytes\":" + (std::isfinite(plan.gigabytes) ? Gigabytes(plan.gigabytes) : std::string("null"));
  j += ",\"thresholdBytes\":" + NumberOrNull(plan.threshold) + "},\"tempDir\":";
  AppendJsonString(j, plan.tempDir);
  j += ",\"driveRoot\":";
  AppendJsonString(j, plan.driveRoot);
  j += ",\"freeBytes\":" + NumberOrNull(plan.freeBytes) + ",\"spaceLow\":" + Bool(plan.spaceLow);
  j += ",\"cleanTime\":{\"read\":" + std::to_string(plan.cleanTimeRead) + ",\"days\":" + std::to_string(plan.cleanTimeDays);
  j += "},\"now\":" + Number(plan.now) + ",\"lastCleanTime\":" + NumberOrNull(plan.lastCleanTime);
  j += ",\"lastCleanTimeFrom\":" + (plan.lastCleanTimeFrom ? "\"" + std::string(plan.lastCleanTimeFrom) + "\"" : "null");
  j += ",\"daysSince\":" + (plan.lastCleanTime ? Number(DaysBetween(*plan.lastCleanTime, plan.now)) : "null");
  j += ",\"due\":" + std::string(Bool(plan.due)) + ",\"cleanupWouldRun\":" + Bool(plan.spaceLow && plan.due);
  j += ",\"folderListed\":" + std::string(Bool(plan.folderListed)) + ",\"taskListRead\":" + Bool(plan.taskListRead);
  j += ",\"protectedNames\":[";
  for (std::size_t i = 0; i < plan.names.size(); ++i) {
    if (i) j += ',';
    AppendJsonString(j, plan.names[i]);
  }
  j += "],\"candidates\":[";
  for (std::size_t i = 0; i < plan.candidates.size(); ++i) {
    const SPlanEntry& e = plan.candidates[i];
    if (i) j += ',';
    j += "{\"path\":";
    AppendJsonString(j, e.path);
    j += ",\"ageDays\":" + Number(e.verdict.ageDays) + ",\"keptBy\":";
    if (e.keptBy >= 0) AppendJsonString(j, plan.names[static_cast<std::size_t>(e.keptBy)]);
    else j += "null";
    j += '}';
  }
  j += "],\"skipped\":[";
  for (std::size_t i = 0; i < plan.skipped.size(); ++i) {
    const SPlanEntry& e = plan.skipped[i];
    if (i) j += ',';
    j += "{\"path\":";
    AppendJsonString(j, e.path);
    j += ",\"reason\":\"" + std::string(ReasonOf(e.verdict.kind)) + "\",\"ageDays\":";
    j += e.verdict.kind == EEntryKind::Young ? Number(e.verdict.ageDays) : "null";
    j += '}';
  }
  j += "],\"deleteOrder\":[";
  for (std::size_t i = 0; i < plan.deleteOrder.size(); ++i) {
    if (i) j += ',';
    AppendJsonString(j, plan.deleteOrder[i]);
  }
  j += "]}\n";
  return j;
}

std::string Text(const SPlan& plan) {
  auto u8 = [](const std::u16string& s) { return ToUtf8Text(s); };
  auto yes = [](bool b) { return b ? "yes" : "no"; };
  std::string t;
  t += "settings file      " + u8(plan.settingsPath) + "\n";
  t += "CleanSpace         \"" + u8(plan.cleanSpaceText) + "\" -> " + Gigabytes(plan.gigabytes) + " GB -> threshold " +
       (plan.threshold ? Number(*plan.threshold) + " bytes" : std::string("beyond range (always low)")) + "\n";
  t += "TempDir            \"" + u8(plan.tempDir) + "\" on drive " + u8(plan.driveRoot) + "\n";
  t += "free bytes         " + (plan.freeBytes ? Number(*plan.freeBytes) : std::string("unknown (counts as not low)")) +
       "\n";
  t += "space low          " + std::string(yes(plan.spaceLow)) + "\n";
  t += "CleanTime          " + std::to_string(plan.cleanTimeRead) + " -> " + std::to_string(plan.cleanTimeDays) + " days\n";
  t += "now                " + Number(plan.now) + " (" + UtcText(plan.now) + ")\n";
  if (plan.lastCleanTime) {
    t += "LastCleanTime      " + Number(*plan.lastCleanTime) + " (" + UtcText(*plan.lastCleanTime) + ", from " +
         plan.lastCleanTimeFrom + "), " + Number(DaysBetween(*plan.lastCleanTime, plan.now)) + " days ago\n";
  } else {
    t += "LastCleanTime      no client key: Purgelet does nothing\n";
  }
  t += "cleanup due        " + std::string(yes(plan.due)) + "\n";
  t += "cleanup would run  " + std::string(yes(plan.spaceLow && plan.due)) + "\n";
  if (!plan.folderListed) {
    t += "temporary folder   not listed: nothing to delete, task list not read\n";
    return t;
  }
  t += "task list          " + std::string(plan.taskListRead ? "read" : "none: nothing is protected") + ", " +
       std::to_string(plan.names.size()) + " protected names\n";
  t += "old files (at least " + std::to_string(plan.cleanTimeDays) + " days):\n";
  for (const SPlanEntry& e : plan.candidates) {
    char age[32];
    std::snprintf(age, sizeof age, "%6" PRId64 " days  ", e.verdict.ageDays);
    t += std::string(e.keptBy >= 0 ? "  keep    " : "  delete  ") + age + u8(e.path);
    if (e.keptBy >= 0) t += "   kept by \"" + u8(plan.names[static_cast<std::size_t>(e.keptBy)]) + "\"";
    t += "\n";
  }
  t += "left alone:\n";
  for (const SPlanEntry& e : plan.skipped) {
    char age[48];
    if (e.verdict.kind == EEntryKind::Young) std::snprintf(age, sizeof age, "%6" PRId64 " days  ", e.verdict.ageDays);
    else std::snprintf(age, sizeof age, "%12s", "");
    t += std::string("  ") + ReasonOf(e.verdict.kind) + std::string(10 - std::string(ReasonOf(e.verdict.kind)).size(), ' ') +
         age + u8(e.path) + "\n";
  }
  t += "deletion order:\n";
  for (std::size_t i = 0; i < plan.deleteOrder.size(); ++i) {
    t += "  " + std::to_string(i + 1) + ". " + u8(plan.deleteOrder[i]) + "\n";
  }
  return t;
}

}  // namespace

int RunPlanCommand(const Args& args, std::FILE*, std::FILE* out, std::FILE* err) {
  SOptions options;
  if (!ParseOptions(args, &options)) return UsageError(err, kUsage);
  const SPlan plan = MakePlan(options);
  const std::string text = options.json ? Json(plan) : Text(plan);
  std::fwrite(text.data(), 1, text.size(), out);
  return 0;
}
