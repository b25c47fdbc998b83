// Deleting files now, or when the system next starts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/file_stamp.h"

namespace pellorin {

// Why a deletion call failed, in the terms the cleanup decides by.
enum class ERemoveFailure {
  None,      // done
  InUse,     // someone holds the file: a sharing or lock violation, a mapped file
  Denied,    // the file is there and refused: read-only, or protected by its rights
  NotFound,  // the file, or a folder on its way, is not there (any more)
  NotAFile,  // the path names a folder
  Changed,   // the file at the path is no longer the one the caller judged
  Other,     // anything else: a bad name, a network error, ...
};

struct SRemoveResult {
  ERemoveFailure failure = ERemoveFailure::None;
  std::uint32_t systemError = 0;  // GetLastError (errno natively) when the system refused
  bool Done() const { return failure == ERemoveFailure::None; }
};

// The caller's word on the file found at a path: is it still the file that was judged?
using StillAsJudged = std::function<bool(const SFileStamp&)>;

class IFileRemover {
 public:
  virtual ~IFileRemover() = default;
  // Opens exactly `path` for deletion (a link as itself, never its target; others may go on
  // reading, writing and deleting it), asks `stillAsJudged` about what the handle finds, and
  // only then deletes it through that same handle: whatever took the path meanwhile is never
  // deleted in the judged file's place (Changed). A folder is never deleted (NotAFile). A file
  // that is held or refused is still asked about, through a handle that only reads its
  // attributes, so that InUse and Denied speak of the judged file whenever it can be told.
  virtual SRemoveResult RemoveFileIf(const std::u16string& path, const StillAsJudged& stillAsJudged) = 0;
  // MoveFileExW(path, NULL, MOVEFILE_DELAY_UNTIL_REBOOT): the system deletes the file at its next
  // start. Needs the right to write the machine's pending file operations. The system records
  // any path it is given, there or not, so the caller must know the file is there.
  virtual SRemoveResult RemoveFileAtRestart(const std::u16string& path) = 0;
};

IFileRemover& SystemFileRemover();

// The Windows error codes of a failed open or deletion, sorted.
ERemoveFailure RemoveFailureOfWindowsError(std::uint32_t error);

}  // namespace pellorin
