// Purgelet's journal read from its files into a history (journal_history.h), the older file
// first, as one consistent pair, while passes may go on writing it.
//
// A writer turns the journal over by copying the current file into the older one and then
// emptying the current one (platform/journal_file.h). Two states of the pair need care:
//  - A turn-over between the reads would move lines out of the current file after the older one
//    was read: they would be in neither read. So every file read is read again, as far as it
//    was read, once all are: where any changed, the journal turned over meanwhile, and the
//    whole pair is read again. So is it where a read ended inside a line that has gone on
//    since: a write met half-way, not a line cut short.
//  - A turn-over cut short (the writer died, or another program held the current file mapped so
//    that it could not be emptied) leaves the older file a copy of the start of the current one:
//    its lines would count twice. Such an older file is not read; its lines are read once, from
//    the current file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "apps/inspect/journal_history.h"

namespace pellorin {

enum class EJournalFileState { Missing, Read, Unreadable };

struct SJournalFileRead {
  std::u16string path;
  EJournalFileState state = EJournalFileState::Missing;
  std::uint32_t error = 0;  // Unreadable: the system's error code, where it gave one
  bool readFailed = false;  // opened, but a read failed part-way
  std::uint64_t bytes = 0;
  std::uint64_t lines = 0;
  // The older file holds the first bytes of the current one, no more, no fewer: a turn-over cut
  // short. Its lines were read once, from the current file (`lines` counts none).
  bool copyOfCurrentStart = false;
};

// How often the pair is read at most while it keeps turning over.
inline constexpr int kJournalReadTries = 3;

struct SJournalRead {
  CJournalHistory history;
  std::vector<SJournalFileRead> files;
  int rereads = 0;          // reads that met a turn-over (or a write half-way) and were made again
  bool consistent = true;   // false: the last try met one too; what it read is shown
};

// Reads `paths` (the older file and then the current one; or one file alone)
// into a history that keeps records when `keepRecords` and holds at most `heldBytes` of passes.
// `afterFile`, when given, is called after each file of each try is read (the index in
// `paths`): for tests, to turn the journal over at that moment.
SJournalRead ReadJournal(const std::vector<std::u16string>& paths, bool keepRecords,
                         std::size_t heldBytes = kHistoryHeldBytes,
                         const std::function<void(std::size_t file)>& afterFile = {});

}  // namespace pellorin
