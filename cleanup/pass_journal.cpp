#include "cleanup/pass_journal.h"

#include <array>

#include "platform/file_system.h"
#include "platform/journal_file.h"
#include "platform/known_folder.h"
#include "platform/text/ascii_case.h"
#include "platform/text/json_text.h"

namespace pellorin {

namespace {

class CNoJournal final : public IPassJournal {
 public:
  void Append(std::string_view) override {}
  bool IsJournalFile(const std::u16string&) const override { return false; }
};

class CFileJournal final : public IPassJournal {
 public:
  explicit CFileJournal(std::u16string folder)
      : folder_(std::move(folder)),
        path_(folder_ + u"\\" + kJournalFileName),
        olderPath_(folder_ + u"\\" + kOlderJournalFileName),
        file_(path_, olderPath_, kJournalLimitBytes) {}

  void Append(std::string_view record) override {
    if (!folderMade_) {
      folderMade_ = true;
      MakeFolders(folder_);  // when it fails, opening the file fails too
    }
    std::string line(record);
    line.push_back('\n');
    file_.Append(line);
  }

  bool IsJournalFile(const std::u16string& path) const override {
    // Only a file of the journal's name can be it; only such a file is opened to ask.
    const std::size_t slash = path.find_last_of(u"\\/");
    if (!IsJournalName(slash == std::u16string::npos ? std::u16string_view(path) : std::u16string_view(path).substr(slash + 1))) {
      return false;
    }
    return SameFile(path, path_) || SameFile(path, olderPath_);
  }

 private:
  std::u16string folder_, path_, olderPath_;
  CJournalFile file_;
  bool folderMade_ = false;
};

std::string Number(std::int64_t n) { return std::to_string(n); }
std::string Number(std::uint64_t n) { return std::to_string(n); }
template <typename T>
std::string NumberOrNull(const std::optional<T>& n) {
  return n ? Number(*n) : "null";
}
std::string Text(const char* s) { return std::string("\"") + s + "\""; }
std::string JsonText(std::u16string_view s) {
  std::string out;
  AppendJsonString(out, s);
  return out;
}
std::string Files(std::uint64_t files, std::uint64_t bytes) {
  return "{\"files\":" + Number(files) + ",\"bytes\":" + Number(bytes) + "}";
}
std::string ErrorOrNull(const SRemoveResult& result) {
  // A file found changed was refused by us, not by the system.
  return result.Done() || result.systemError == 0 ? "null" : Number(static_cast<std::uint64_t>(result.systemError));
}

}  // namespace

std::optional<std::u16string> PurgeletJournalFolder() {
  const std::optional<std::u16string> local = LocalAppDataFolder();
  if (!local) return std::nullopt;
  return *local + u"\\Trumvale\\Pellorin";
}

bool IsJournalName(std::u16string_view name) {
  return EqualsIgnoringAsciiCase(name, kJournalFileName) || EqualsIgnoringAsciiCase(name, kOlderJournalFileName);
}

std::unique_ptr<IPassJournal> OpenPassJournal(std::optional<std::u16string> folder) {
  if (!folder || folder->empty()) return std::make_unique<CNoJournal>();
  return std::make_unique<CFileJournal>(std::move(*folder));
}

std::string CPassRecorder::Head(const char* event) {
  const std::int64_t now = clock_.Now();
  if (passId_.empty()) passId_ = Number(now) + "-" + Number(static_cast<std::uint64_t>(processId_));
  return "{\"time\":" + Number(now) + ",\"offset\":" + Number(clock_.UtcOffsetAt(now)) + ",\"pass\":\"" + passId_ +
         "\",\"event\":\"" + event + "\"";
}

void CPassRecorder::Write(const std::string& record) noexcept {
  try {
    if (journal_ != nullptr) journal_->Append(record);
  } catch (...) {
    // Out of memory while writing: the pass goes on without this record.
  }
}

void CPassRecorder::Pass(const SCleanupPlan& plan) noexcept {
  if (journal_ == nullptr) return;
  try {
    const SFreeSpaceCheck& space = plan.space;
    std::string r = Head("pass");
    r += ",\"outcome\":" + Text(PassOutcomeName(plan));
    r += ",\"thresholdBytes\":" + NumberOrNull(space.thresholdBytes) + ",\"freeBytes\":" + NumberOrNull(space.freeBytes);
    r += ",\"cleanTimeDays\":" + (plan.scheduleRead ? Number(static_cast<std::int64_t>(plan.cleanTimeDays)) : "null");
    r += ",\"lastCleanTime\":" + (plan.keyOpened ? Number(plan.lastCleanTime) : "null");
    r += ",\"daysSince\":" + (plan.keyOpened ? Number(plan.daysSince) : "null");
    if (plan.anotherPassRunning) {
      r += ",\"tempDir\":null,\"tempDirState\":null";  // not read
    } else {
      r += ",\"tempDir\":" + JsonText(space.tempDir) + ",\"tempDirState\":" + Text(TempDirStateName(space.tempDirState));
    }
    r += "}";
    Write(r);
  } catch (...) {
  }
}

void CPassRecorder::Decision(const SCleanupPlan& plan) noexcept {
  if (journal_ == nullptr || !plan.taskList) return;
  try {
    const STaskListOutcome& list = *plan.taskList;
    std::string r = Head("decision");
    r += ",\"taskList\":" + Text(TaskListStateName(list.state));
    r += ",\"taskListReason\":" + (list.reason != ETaskListReason::None ? Text(TaskListReasonName(list.reason)) : "null");
    r += ",\"taskListError\":" + (list.systemError != 0 ? Number(static_cast<std::uint64_t>(list.systemError)) : "null");
    r += ",\"taskListTries\":" + Number(static_cast<std::int64_t>(plan.taskListTries));
    r += ",\"names\":" + Number(static_cast<std::uint64_t>(plan.names.size()));
    constexpr std::array kFates = {EEntryFate::Subfolder,      EEntryFate::Undated,       EEntryFate::Young,
                                   EEntryFate::KeptByName,     EEntryFate::KeptByTaskList, EEntryFate::KeptAsJournal,
                                   EEntryFate::Unreachable,    EEntryFate::Delete,         EEntryFate::InvalidName};
    std::array<std::uint64_t, kFates.size()> counts{};
    for (const SPlannedEntry& e : plan.entries) ++counts[static_cast<std::size_t>(e.fate)];
    r += ",\"fates\":{";
    for (std::size_t i = 0; i < kFates.size(); ++i) {
      if (i) r += ',';
      r += Text(EntryFateName(kFates[i])) + ":" + Number(counts[static_cast<std::size_t>(kFates[i])]);
    }
    r += "},\"deleteFiles\":" + Number(static_cast<std::uint64_t>(plan.deleteOrder.size()));
    r += ",\"deleteBytes\":" + Number(plan.deleteBytes) + "}";
    Write(r);

    // The planned deletions, in records of bounded size.
    for (std::size_t first = 0; first < plan.deleteOrder.size();) {
      std::string p = Head("planned") + ",\"first\":" + Number(static_cast<std::uint64_t>(first)) + ",\"files\":[";
      std::size_t i = first;
      for (; i < plan.deleteOrder.size() && i - first < kPlannedFilesPerRecord; ++i) {
        std::string file = "{\"path\":" + JsonText(plan.deleteOrder[i]) + ",\"size\":" + Number(plan.deleteSizes[i]) + "}";
        if (i > first && p.size() + file.size() + 3 > kPlannedRecordBytes) break;
        if (i > first) p += ',';
        p += file;
      }
      p += "]}";
      Write(p);
      first = i;
    }
  } catch (...) {
  }
}

void CPassRecorder::Deletion(const SCleanupPlan& plan, std::size_t index, const SDeletionResult& result) noexcept {
  if (journal_ == nullptr || index >= plan.deleteOrder.size()) return;
  try {
    std::string r = Head("deletion");
    r += ",\"index\":" + Number(static_cast<std::uint64_t>(index)) + ",\"path\":" + JsonText(plan.deleteOrder[index]);
    r += ",\"size\":" + Number(plan.deleteSizes[index]) + ",\"outcome\":" + Text(DeletionOutcomeName(result.outcome));
    r += ",\"error\":" + ErrorOrNull(result.deletion);
    const bool scheduleTried = result.outcome == EDeletionOutcome::Scheduled || result.outcome == EDeletionOutcome::NotScheduled;
    r += ",\"scheduleError\":" + (scheduleTried ? ErrorOrNull(result.schedule) : std::string("null")) + "}";
    Write(r);
  } catch (...) {
  }
}

void CPassRecorder::End(const SCleanupPlan& plan) noexcept {
  if (journal_ == nullptr) return;
  try {
    std::uint64_t files[3] = {}, bytes[3] = {};  // deleted, scheduled, left
    for (std::size_t i = 0; i < plan.deletions.size() && i < plan.deleteSizes.size(); ++i) {
      const EDeletionOutcome outcome = plan.deletions[i].outcome;
      const int k = outcome == EDeletionOutcome::Deleted ? 0 : outcome == EDeletionOutcome::Scheduled ? 1 : 2;
      ++files[k];
      bytes[k] += plan.deleteSizes[i];
    }
    std::string r = Head("end");
    r += ",\"deleted\":" + Files(files[0], bytes[0]) + ",\"scheduled\":" + Files(files[1], bytes[1]);
    r += ",\"left\":" + Files(files[2], bytes[2]) + ",\"lastCleanTime\":" + Number(plan.now) + "}";
    Write(r);
  } catch (...) {
  }
}

}  // namespace pellorin
