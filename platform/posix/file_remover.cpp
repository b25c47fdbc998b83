#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_remover.h"
#include "platform/posix/native_text.h"

namespace pellorin {

namespace {

class CPortableFileRemover final : public IFileRemover {
 public:
  bool RemoveFile(const std::u16string& path) override {
    // DeleteFileW never removes a folder; unlink would not either, but say so plainly.
    const std::string host = ToHostPath(path);
    struct stat info {};
    if (lstat(host.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
    return unlink(host.c_str()) == 0;
  }
  // There is no system start to defer to on a host: scheduling always fails, as it does on
  // Windows without the right to record it.
  bool RemoveFileAtRestart(const std::u16string&) override { return false; }
};

}  // namespace

IFileRemover& SystemFileRemover() {
  static CPortableFileRemover remover;
  return remover;
}

}  // namespace pellorin
