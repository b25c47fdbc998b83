/*
 * Removes files one by one through the remover, and falls back to removal at restart when a file
 * is in use or access is denied. DeleteOrScheduleFiles hands each path to DeleteOrScheduleFile,
 * collects the results in the order of the paths and tells the observer, if there is one. A file
 * that could not be removed does not stop the ones after it.
 */
#include "cleanup/file_deletion.h"

namespace pellorin {

bool WorthScheduling(ERemoveFailure failure) {
  return failure == ERemoveFailure::InUse || failure == ERemoveFailure::Denied;
}

SDeletionResult DeleteOrScheduleFile(IFileRemover& remover, const std::u16string& path,
                                     const StillAsJudged& stillAsJudged) {
  SDeletionResult result;
  result.deletion = remover.RemoveFileIf(path, stillAsJudged);
  if (result.deletion.Done()) return result;
  // Tested before scheduling: what is at the path is no longer the file as it was judged, so it
  // must not be put down for removal at restart.
  if (result.deletion.failure == ERemoveFailure::Changed || result.deletion.failure == ERemoveFailure::NotAFile) {
    result.outcome = EDeletionOutcome::Changed;
    return result;
  }
  if (!WorthScheduling(result.deletion.failure)) {
    result.outcome = EDeletionOutcome::LeftAlone;
    return result;
  }
  // A file in use cannot go now; the system removes it before anyone can open it again.
  result.schedule = remover.RemoveFileAtRestart(path);
  result.outcome = result.schedule.Done() ? EDeletionOutcome::Scheduled : EDeletionOutcome::NotScheduled;
  return result;
}

std::vector<SDeletionResult> DeleteOrScheduleFiles(IFileRemover& remover, const std::vector<std::u16string>& paths,
                                                   const StillAsJudged& stillAsJudged,
                                                   const DeletionObserver& after) {
  std::vector<SDeletionResult> results;
  results.reserve(paths.size());
  for (const std::u16string& path : paths) {
    results.push_back(DeleteOrScheduleFile(remover, path, stillAsJudged));
    // Runs before the next file is touched, with the index of this one in `paths`: the third path
    // gives 2.
    if (after) after(results.size() - 1, results.back());
  }
  return results;
}

const char* DeletionOutcomeName(EDeletionOutcome outcome) {
  switch (outcome) {
    case EDeletionOutcome::Deleted: return "deleted";
    case EDeletionOutcome::Scheduled: return "scheduled";
    case EDeletionOutcome::NotScheduled: return "notScheduled";
    case EDeletionOutcome::LeftAlone: return "leftAlone";
    case EDeletionOutcome::Changed: return "changed";
  }
  return "?";
}

}  // namespace pellorin
