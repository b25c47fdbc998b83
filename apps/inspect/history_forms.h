// The two forms of `purgelet-inspect history`: a block of text per pass for people, and the
// journal's records as JSON Lines for programs. Both show passes newest first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "apps/inspect/journal_history.h"

namespace pellorin {

// The newest `passes` passes (all when 0), newest first, with the damaged lines that name no
// pass and were read after the oldest of them.
std::vector<const SPassHistory*> NewestEntries(const CJournalHistory& history, std::uint64_t passes);

// One block per entry, a blank line between them.
std::string EntryText(const CJournalHistory& history, const SPassHistory& entry);
std::string HistoryText(const CJournalHistory& history, const std::vector<const SPassHistory*>& entries);
// Each entry's lines in the order written (the history must have kept them), then one line for
// each kind of line it could not list.
std::string EntryJson(const SPassHistory& entry);
std::string HistoryJson(const std::vector<const SPassHistory*>& entries);

}  // namespace pellorin
