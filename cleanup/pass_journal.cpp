#include "cleanup/pass_journal.h"

#include <algorithm>

#include "platform/file_system.h"
#include "platform/journal_file.h"
#include "platform/known_folder.h"
#include "platform/text/ascii_case.h"

namespace pellorin {

namespace {

class CNoJournal final : public IPassJournal {
 public:
  void Append(std::string_view, std::string_view) override {}
  bool IsJournalFile(const std::u16string&) const override { return false; }
};

class CFileJournal final : public IPassJournal {
 public:
  explicit CFileJournal(std::u16string folder)
      : folder_(std::move(folder)),
        path_(folder_ + u"\\" + kJournalFileName),
        olderPath_(folder_ + u"\\" + kOlderJournalFileName),
        file_(path_, olderPath_, kJournalLimitBytes) {}

  void Append(std::string_view lines, std::string_view head) override {
    if (!folderMade_) {
      folderMade_ = true;
      MakeFolders(folder_);  // when it fails, opening the file fails too
    }
    file_.Append(lines, head);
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

// The system's error code of a call that failed, for a record; none when it succeeded, or when
// the file was refused by us, not by the system (found changed).
std::optional<std::int64_t> ErrorOf(const SRemoveResult& result) {
  if (result.Done() || result.systemError == 0) return std::nullopt;
  return result.systemError;
}

// One JSON item of a `planned` record's files, as long as it is written.
std::size_t ItemBytes(const SFileToDelete& file) { return Utf8Json(RecordToJson(file)).size(); }

// The files of `record` cut to the first ones whose line stays within kPlannedRecordBytes (at
// least one), measured item by item: for names long enough that a whole record would not fit.
void KeepWhatFits(SPlannedRecord& record, std::size_t emptyBytes) {
  std::size_t bytes = emptyBytes, kept = 0;
  for (const SFileToDelete& file : record.files) {
    const std::size_t more = ItemBytes(file) + (kept == 0 ? 0 : 1);
    if (kept != 0 && bytes + more > kPlannedRecordBytes) break;
    bytes += more;
    ++kept;
  }
  record.files.resize(kept);
}

}  // namespace

std::optional<std::u16string> PurgeletJournalFolder() { return PellorinLocalDataFolder(); }

bool IsJournalName(std::u16string_view name) {
  return EqualsIgnoringAsciiCase(name, kJournalFileName) || EqualsIgnoringAsciiCase(name, kOlderJournalFileName);
}

std::unique_ptr<IPassJournal> OpenPassJournal(std::optional<std::u16string> folder) {
  if (!folder || folder->empty()) return std::make_unique<CNoJournal>();
  return std::make_unique<CFileJournal>(std::move(*folder));
}

SRecordHead CPassRecorder::Head() { return HeadAt(clock_.Now()); }

SRecordHead CPassRecorder::HeadAt(std::int64_t time) {
  if (passId_.empty()) passId_ = std::to_string(time) + "-" + std::to_string(processId_);
  return {time, clock_.UtcOffsetAt(time), passId_, {}};
}

const std::vector<const std::u16string*>& CPassRecorder::NamesToDelete(const SCleanupPlan& plan) {
  if (!namesKnown_) {
    namesKnown_ = true;
    namesToDelete_.reserve(plan.deleteOrder.size());
    for (const SPlannedEntry& e : plan.entries) {
      if (e.fate == EEntryFate::Delete) namesToDelete_.push_back(&e.name);
    }
  }
  return namesToDelete_;
}

void CPassRecorder::Write(const std::string& line) {
  if (block_.Add(line, clock_.SteadyMilliseconds())) Flush();
}

void CPassRecorder::WritePending() {
  for (SDeletionCall& call : pending_) {
    if (unrecorded_ != 0) {
      ++unrecorded_;
      continue;
    }
    SDeletionRecord r;
    r.name = std::move(call.name);
    r.size = call.size;
    r.outcome = DeletionOutcomeName(call.outcome);
    r.error = call.error;
    r.scheduleError = call.scheduleError;
    JournalLineObject(HeadAt(call.time), r, deletionLine_);
    std::string_view line = printer_.Print(deletionLine_);
    std::string unrecordedLine;
    if (deletionBytes_ + line.size() + 1 > kDeletionBytesPerPass) {
      unrecorded_ = 1;
      unrecordedLine = JournalLine(HeadAt(call.time), SUnrecordedRecord{call.index});
      line = unrecordedLine;
    } else {
      deletionBytes_ += line.size() + 1;
    }
    if (block_.Add(line, call.steadyAt)) Flush();
  }
  pending_.clear();
}

void CPassRecorder::WriteEverything() noexcept {
  try {
    WritePending();
  } catch (...) {
    // Out of memory while making the text: what was made still goes.
  }
  pending_.clear();
  Flush();
}

void CPassRecorder::Flush() noexcept {
  if (block_.Empty()) return;
  try {
    if (journal_ != nullptr) journal_->Append(block_.Lines(), head_);
  } catch (...) {
    // Out of memory while writing: the pass goes on without these records.
  }
  block_.Clear();
}

void CPassRecorder::Pass(const SCleanupPlan& plan) noexcept {
  if (journal_ == nullptr) return;
  try {
    const std::string line = JournalLine(Head(), PassRecordOf(plan));
    WriteEverything();
    block_.Add(line, clock_.SteadyMilliseconds());
    Flush();
    head_ += line + "\n";
  } catch (...) {
  }
}

void CPassRecorder::Decision(const SCleanupPlan& plan) noexcept {
  if (journal_ == nullptr || !plan.taskList) return;
  try {
    // The planned records first, to know how many files they leave out.
    const std::vector<const std::u16string*>& names = NamesToDelete(plan);
    const std::size_t count = std::min(names.size(), plan.deleteSizes.size());
    std::vector<std::string> planned;
    std::size_t plannedBytes = 0, listed = 0;
    SPlannedRecord record;  // its names keep their room from one record to the next
    while (listed < count) {
      record.first = listed;
      const std::size_t end = std::min(count, listed + kPlannedFilesPerRecord);
      record.files.resize(end - listed);
      for (std::size_t i = listed; i < end; ++i) {
        SFileToDelete& file = record.files[i - listed];
        file.name.assign(*names[i]);
        file.size = plan.deleteSizes[i];
      }
      // A line is its empty record plus each item and a comma between two, so a whole record
      // that fits is what taking files one by one while they fit would give; only one that
      // does not is measured item by item.
      JournalLineObject(Head(), record, plannedLine_);
      std::string line(printer_.Print(plannedLine_));
      if (line.size() > kPlannedRecordBytes) {
        SPlannedRecord empty;
        empty.first = listed;
        KeepWhatFits(record, JournalLine(Head(), empty).size());
        line = JournalLine(Head(), record);
      }
      if (plannedBytes + line.size() + 1 > kPlannedBytesPerPass) break;
      plannedBytes += line.size() + 1;
      listed += record.files.size();
      planned.push_back(std::move(line));
    }
    SDecisionRecord decision = DecisionRecordOf(plan);
    if (listed < plan.deleteOrder.size()) decision.unlisted = plan.deleteOrder.size() - listed;
    const std::string line = JournalLine(Head(), decision);
    // One append for the decision and its planned records, whatever their size: they are on
    // disk before the first deletion, and a new file that they start begins with the pass line
    // and then the decision, never with the decision twice.
    WriteEverything();
    const std::int64_t now = clock_.SteadyMilliseconds();
    block_.Add(line, now);
    for (const std::string& p : planned) block_.Add(p, now);
    Flush();
    head_ += line + "\n";
  } catch (...) {
  }
}

void CPassRecorder::Deletion(const SCleanupPlan& plan, std::size_t index, const SDeletionResult& result) noexcept {
  if (journal_ == nullptr) return;
  try {
    const std::vector<const std::u16string*>& names = NamesToDelete(plan);
    if (index >= names.size() || index >= plan.deleteSizes.size()) return;
    if (unrecorded_ != 0) {
      ++unrecorded_;
      return;
    }
    if (pending_.capacity() == 0) pending_.reserve(block_.Bounds().records);
    SDeletionCall call{index, *names[index], plan.deleteSizes[index], clock_.Now(), clock_.SteadyMilliseconds(),
                       result.outcome, ErrorOf(result.deletion), std::nullopt};
    if (result.outcome == EDeletionOutcome::Scheduled || result.outcome == EDeletionOutcome::NotScheduled) {
      call.scheduleError = ErrorOf(result.schedule);
    }
    pending_.push_back(std::move(call));
    // Due as a block of their lines would be by its count or its age; its bytes are known
    // only with the text, which goes out whenever it reaches them.
    const SBlockBounds& bounds = block_.Bounds();
    if (pending_.size() >= bounds.records || pending_.back().steadyAt - pending_.front().steadyAt >= bounds.milliseconds) {
      WritePending();
      Flush();
    }
  } catch (...) {
  }
}

void CPassRecorder::End(const SCleanupPlan& plan) noexcept {
  if (journal_ == nullptr) return;
  try {
    SEndRecord r;
    for (std::size_t i = 0; i < plan.deletions.size() && i < plan.deleteSizes.size(); ++i) {
      const EDeletionOutcome outcome = plan.deletions[i].outcome;
      SFileCount& count = outcome == EDeletionOutcome::Deleted     ? r.deleted
                          : outcome == EDeletionOutcome::Scheduled ? r.scheduled
                                                                   : r.left;
      ++count.files;
      count.bytes += plan.deleteSizes[i];
    }
    r.lastCleanTime = plan.now;
    WritePending();
    if (unrecorded_ != 0) r.unrecorded = unrecorded_;
    Write(JournalLine(Head(), r));
  } catch (...) {
  }
  WriteEverything();
}

}  // namespace pellorin
