// Deleting files now, or when the system next starts.
#pragma once

#include <cstdint>
#include <string>

namespace pellorin {

// Why a deletion call failed, in the terms the cleanup decides by.
enum class ERemoveFailure {
  None,      // done
  InUse,     // someone holds the file: a sharing or lock violation, a mapped file
  Denied,    // the file is there and refused: read-only, or protected by its rights
  NotFound,  // the file, or a folder on its way, is not there (any more)
  NotAFile,  // the path names a folder
  Other,     // anything else: a bad name, a network error, ...
};

struct SRemoveResult {
  ERemoveFailure failure = ERemoveFailure::None;
  std::uint32_t systemError = 0;  // GetLastError (errno natively) when it failed
  bool Done() const { return failure == ERemoveFailure::None; }
};

class IFileRemover {
 public:
  virtual ~IFileRemover() = default;
  // DeleteFileW, and why it failed.
  virtual SRemoveResult RemoveFile(const std::u16string& path) = 0;
  // MoveFileExW(path, NULL, MOVEFILE_DELAY_UNTIL_REBOOT): the system deletes the file at its next
  // start. Needs the right to write the machine's pending file operations. The system records
  // any path it is given, there or not, so the caller must know the file is there.
  virtual SRemoveResult RemoveFileAtRestart(const std::u16string& path) = 0;
};

IFileRemover& SystemFileRemover();

// The Windows error codes of a failed DeleteFileW, sorted.
ERemoveFailure RemoveFailureOfWindowsError(std::uint32_t error);
// A short English word for records and tools ("inUse", "notFound", ...).
const char* RemoveFailureName(ERemoveFailure failure);

}  // namespace pellorin
