// The record each Purgelet pass leaves: JSON Lines appended to purgelet-journal.jsonl in
// Trumvale\Pellorin under the user's local application data folder, the records of
// cleanup/pass_record.h. One `pass` line for every run; for a pass that cleans, its decision
// before the first deletion, one line after each deletion call and its totals at the end, so
// that a pass that dies half-way still shows what it set out to do and how far it came. The
// journal never decides anything: the pass deletes the same files with or without it.
//
// A pass's own records never push its head (the `pass` and `decision` lines) or its end out of
// the journal: the head is written again at the top of every new file the pass starts, and its
// per-file records are bounded, so that they all fit in one file. A pass that would write more
// lists the first files and counts the rest.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cleanup/cleanup_env.h"
#include "cleanup/cleanup_plan.h"
#include "cleanup/file_deletion.h"
#include "cleanup/pass_record.h"
#include "cleanup/record_block.h"

namespace pellorin {

inline constexpr const char16_t* kJournalFileName = u"purgelet-journal.jsonl";
inline constexpr const char16_t* kOlderJournalFileName = u"purgelet-journal.1.jsonl";
// An append that would take the file past this turns it into the older file first.
inline constexpr std::uint64_t kJournalLimitBytes = 1048576;
// A `planned` record lists at most this many files, and at most kPlannedRecordBytes of text
// (but always at least one file).
inline constexpr std::size_t kPlannedFilesPerRecord = 256;
inline constexpr std::size_t kPlannedRecordBytes = 65536;
// What one pass writes of `planned` and of `deletion` records at most, each kind together. With
// its head (twice) and end they fit in one file, so a pass spans two files at most, both kept.
inline constexpr std::size_t kPlannedBytesPerPass = 262144;
inline constexpr std::size_t kDeletionBytesPerPass = 655360;

// Trumvale\Pellorin in the user's local application data folder; none when the system has no
// such folder.
std::optional<std::u16string> PurgeletJournalFolder();
// True for the names the journal's files have, in any ASCII case: only files of such a name
// can be the journal's own.
bool IsJournalName(std::u16string_view name);

// The journal in `folder`, which is made when the first record comes. With no folder, nothing
// is written and no file is the journal's.
std::unique_ptr<IPassJournal> OpenPassJournal(std::optional<std::u16string> folder);

// The records of one pass. Every record starts with its time, the local zone's offset, the
// pass's id ("<UTC seconds at the first record>-<process id>") and its event. Nothing here
// throws: a record that cannot be made is left out.
//
// The head and the decision are written at once, so that they are on disk before the first
// deletion. The `deletion` records are gathered into blocks (cleanup/record_block.h), each
// written in one append when it is due; the end record goes with the last block, and whatever
// is pending goes when the recorder does, however the pass ends. A crash or a killed process
// loses at most the block being gathered.
class CPassRecorder {
 public:
  CPassRecorder(IPassJournal* journal, const IClock& clock, std::uint32_t processId, SBlockBounds bounds = {})
      : journal_(journal), clock_(clock), processId_(processId), block_(bounds) {}
  ~CPassRecorder() { WriteEverything(); }
  CPassRecorder(const CPassRecorder&) = delete;
  CPassRecorder& operator=(const CPassRecorder&) = delete;

  // Where the pass stopped, or that it runs; always.
  void Pass(const SCleanupPlan& plan) noexcept;
  // What the pass set out to do: the decision and the planned deletions, before the first one.
  void Decision(const SCleanupPlan& plan) noexcept;
  // What one deletion call did: the index-th path of plan.deleteOrder.
  void Deletion(const SCleanupPlan& plan, std::size_t index, const SDeletionResult& result) noexcept;
  // The totals, once LastCleanTime is written.
  void End(const SCleanupPlan& plan) noexcept;

 private:
  // The head of a record made now, or of one that happened at `time`.
  SRecordHead Head();
  SRecordHead HeadAt(std::int64_t time);
  // The name in TempDir of each file to delete, in deletion order: the plan's own, which
  // outlives the recorder's use of it.
  const std::vector<const std::u16string*>& NamesToDelete(const SCleanupPlan& plan);
  // Gathers one record into the block, which goes when it is due.
  void Write(const std::string& line);
  // Makes the text of the deletion calls gathered so far, into the block (which goes out
  // whenever it reaches its bytes), in their order.
  void WritePending();
  // Writes the block gathered so far, after the head where it starts a new file.
  void Flush() noexcept;
  // Whatever is gathered, however the pass ends.
  void WriteEverything() noexcept;

  // What one deletion call did, kept until its block is due. Its text is made then, a block at
  // a time: made between two deletion calls, each of which goes through the system, the
  // record's text cost three times as much under Wine as made together.
  struct SDeletionCall {
    std::size_t index;
    std::u16string name;  // its own copy: the plan may be gone when the last block is made
    std::uint64_t size;
    std::int64_t time;            // when the call returned (the record's time)
    std::int64_t steadyAt;        // the same on the steady clock, for the block's age
    EDeletionOutcome outcome;
    std::optional<std::int64_t> error, scheduleError;
  };

  IPassJournal* journal_;
  const IClock& clock_;
  std::uint32_t processId_;
  std::string passId_;
  // The head's lines written so far, each with its line feed: what every new file the pass
  // starts gets again first.
  std::string head_;
  CRecordBlock block_;
  // The last line of each kind that a pass writes many of, made over again for the next one.
  Json deletionLine_, plannedLine_;
  CUtf8JsonPrinter printer_;
  std::vector<SDeletionCall> pending_;
  std::vector<const std::u16string*> namesToDelete_;
  bool namesKnown_ = false;
  std::size_t deletionBytes_ = 0;
  std::uint64_t unrecorded_ = 0;  // deletion calls past kDeletionBytesPerPass
};

}  // namespace pellorin
