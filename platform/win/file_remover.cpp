#include "platform/file_remover.h"

#include "platform/win/file_handle.h"
#include "platform/win/win32.h"

namespace pellorin {

namespace {

SRemoveResult FailureOf(DWORD error) { return {RemoveFailureOfWindowsError(error), error}; }

// Exactly the file at the path: a link as itself, never its target, and a folder too (it
// opens only with backup semantics), so that it can be told apart from a file. Others may go
// on reading, writing and deleting it, as DeleteFileW lets them.
ScopedFileHandle OpenExactly(const std::u16string& path, DWORD access) {
  return AdoptFileHandle(CreateFileW(W(path), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
                                     nullptr));
}

// FileBasicInfo holds just the attributes and times. GetFileInformationByHandle would ask
// the volume as well, which costs ten times as much per file under Wine.
bool StampOf(HANDLE file, SFileStamp* stamp) {
  FILE_BASIC_INFO info{};
  if (!GetFileInformationByHandleEx(file, FileBasicInfo, &info, sizeof info)) return false;
  stamp->attributes = info.FileAttributes;
  const FILETIME written{info.LastWriteTime.LowPart, static_cast<DWORD>(info.LastWriteTime.HighPart)};
  stamp->hasLocalWriteTime = LocalCalendarOf(written, &stamp->localWriteTime);
  return true;
}

// Done when the open file is still the one judged.
SRemoveResult Judge(HANDLE file, const StillAsJudged& stillAsJudged) {
  SFileStamp stamp;
  if (!StampOf(file, &stamp)) return FailureOf(GetLastError());
  // The disposition would remove an empty folder.
  if (stamp.attributes & FILE_ATTRIBUTE_DIRECTORY) return {ERemoveFailure::NotAFile, 0};
  if (!stillAsJudged(stamp)) return {ERemoveFailure::Changed, 0};
  return {};
}

class CWinFileRemover final : public IFileRemover {
 public:
  SRemoveResult RemoveFileIf(const std::u16string& path, const StillAsJudged& stillAsJudged) override {
    // The system would stop at an embedded NUL and open a shorter path.
    if (path.empty() || path.find(u'\0') != std::u16string::npos) return FailureOf(ERROR_INVALID_NAME);
    const ScopedFileHandle file = OpenExactly(path, DELETE | FILE_READ_ATTRIBUTES);
    if (!file) return RefusedOpen(path, stillAsJudged, GetLastError());
    const SRemoveResult verdict = Judge(file.get(), stillAsJudged);
    if (!verdict.Done()) return verdict;
    FILE_DISPOSITION_INFO dispose{TRUE};
    // A read-only file is refused here (access denied): the judged file, held back by its mark.
    if (!SetFileInformationByHandle(file.get(), FileDispositionInfo, &dispose, sizeof dispose)) {
      return FailureOf(GetLastError());
    }
    return {};  // gone when the handle closes, or when the last one sharing it does
  }

  SRemoveResult RemoveFileAtRestart(const std::u16string& path) override {
    if (MoveFileExW(W(path), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) return {};
    return FailureOf(GetLastError());
  }

 private:
  // A file someone holds without sharing its deletion, or whose rights refuse it, still lets
  // its attributes be read: when it is no longer the judged file, it must not wait for the
  // next start either.
  static SRemoveResult RefusedOpen(const std::u16string& path, const StillAsJudged& stillAsJudged, DWORD error) {
    const SRemoveResult refused = FailureOf(error);
    if (refused.failure != ERemoveFailure::InUse && refused.failure != ERemoveFailure::Denied) return refused;
    const ScopedFileHandle file = OpenExactly(path, FILE_READ_ATTRIBUTES);
    if (!file) return refused;
    const SRemoveResult verdict = Judge(file.get(), stillAsJudged);
    const bool other = verdict.failure == ERemoveFailure::Changed || verdict.failure == ERemoveFailure::NotAFile;
    return other ? verdict : refused;
  }
};

}  // namespace

IFileRemover& SystemFileRemover() {
  static CWinFileRemover remover;
  return remover;
}

}  // namespace pellorin
