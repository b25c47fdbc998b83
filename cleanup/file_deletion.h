// Deleting the files a cleanup chose.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_remover.h"

namespace pellorin {

enum class EDeletionOutcome {
  Deleted,         // gone now
  Scheduled,       // in use or refused now: the system deletes it at its next start
  NotScheduled,    // in use or refused now, and the system would not record it for the next start
  LeftAlone,       // gone already, or refused for a reason a restart would not mend
  Changed,         // not the file that was judged any more (written again, or a folder in its
                   // place): left alone, now and at the next start
};

struct SDeletionResult {
  EDeletionOutcome outcome = EDeletionOutcome::Deleted;
  SRemoveResult deletion;  // what the deletion said
  SRemoveResult schedule;  // what the scheduling said, when it was tried
};

// Only a file that is there and held or refused is worth deleting at the next start. A path
// that is gone may be taken by a new file before then (the same download added again), and the
// system would delete that one.
bool WorthScheduling(ERemoveFailure failure);

// Each path in order: deleted through the handle that found it still as judged
// (`stillAsJudged`), and when that fails for a file in use or refused, deletion at the next
// system start. A file that is no longer the one judged is left alone. One result per path, in
// order; `after` (when given) hears of each one as soon as its calls are made.
using DeletionObserver = std::function<void(std::size_t index, const SDeletionResult& result)>;
std::vector<SDeletionResult> DeleteOrScheduleFiles(IFileRemover& remover, const std::vector<std::u16string>& paths,
                                                   const StillAsJudged& stillAsJudged,
                                                   const DeletionObserver& after = {});
// One path of the above.
SDeletionResult DeleteOrScheduleFile(IFileRemover& remover, const std::u16string& path,
                                     const StillAsJudged& stillAsJudged);

// A short English word for records and tools ("deleted", "scheduled", ...).
const char* DeletionOutcomeName(EDeletionOutcome outcome);

}  // namespace pellorin
