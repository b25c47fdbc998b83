#include "platform/file_remover.h"

#include "platform/win/win32.h"

namespace pellorin {

namespace {

class CWinFileRemover final : public IFileRemover {
 public:
  bool RemoveFile(const std::u16string& path) override { return DeleteFileW(W(path)) != 0; }
  bool RemoveFileAtRestart(const std::u16string& path) override {
    return MoveFileExW(W(path), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != 0;
  }
};

}  // namespace

IFileRemover& SystemFileRemover() {
  static CWinFileRemover remover;
  return remover;
}

}  // namespace pellorin
