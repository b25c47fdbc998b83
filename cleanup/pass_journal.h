// The record each Purgelet pass leaves: JSON Lines appended to purgelet-journal.jsonl in
// Trumvale\Pellorin under the user's local application data folder. One `pass` line for every
// run; for a pass that cleans, its decision before the first deletion, one line after each
// deletion call and its totals at the end, so that a pass that dies half-way still shows what
// it set out to do and how far it came. The journal never decides anything: the pass deletes
// the same files with or without it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pellorin {

inline constexpr const char16_t* kJournalFileName = u"purgelet-journal.jsonl";
inline constexpr const char16_t* kOlderJournalFileName = u"purgelet-journal.1.jsonl";
// An append that would take the file past this turns it into the older file first.
inline constexpr std::uint64_t kJournalLimitBytes = 1048576;
// A `planned` record lists at most this many files, and at most kPlannedRecordBytes of text
// (but always at least one file).
inline constexpr std::size_t kPlannedFilesPerRecord = 256;
inline constexpr std::size_t kPlannedRecordBytes = 65536;

// Trumvale\Pellorin in the user's local application data folder; none when the system has no
// such folder.
std::optional<std::u16string> PurgeletJournalFolder();

}  // namespace pellorin
