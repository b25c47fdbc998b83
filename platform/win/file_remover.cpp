#include "platform/file_remover.h"

#include "platform/win/win32.h"

namespace pellorin {

namespace {

SRemoveResult FailureOf(DWORD error) { return {RemoveFailureOfWindowsError(error), error}; }

class CWinFileRemover final : public IFileRemover {
 public:
  SRemoveResult RemoveFile(const std::u16string& path) override {
    if (DeleteFileW(W(path))) return {};
    SRemoveResult result = FailureOf(GetLastError());
    // DeleteFileW refuses a folder with "access denied" too; scheduling that would remove a
    // folder at the next start.
    if (result.failure == ERemoveFailure::Denied) {
      const DWORD attributes = GetFileAttributesW(W(path));
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        result.failure = ERemoveFailure::NotAFile;
      }
    }
    return result;
  }
  SRemoveResult RemoveFileAtRestart(const std::u16string& path) override {
    if (MoveFileExW(W(path), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) return {};
    return FailureOf(GetLastError());
  }
};

}  // namespace

IFileRemover& SystemFileRemover() {
  static CWinFileRemover remover;
  return remover;
}

}  // namespace pellorin
