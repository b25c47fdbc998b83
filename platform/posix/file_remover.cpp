#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_remover.h"
#include "platform/posix/host_file_stamp.h"
#include "platform/posix/native_text.h"

namespace pellorin {

namespace {

SRemoveResult FailureOf(int error) {
  ERemoveFailure failure = ERemoveFailure::Other;
  if (error == ENOENT || error == ENOTDIR) failure = ERemoveFailure::NotFound;
  else if (error == EACCES || error == EPERM || error == EROFS) failure = ERemoveFailure::Denied;
  else if (error == EBUSY || error == ETXTBSY) failure = ERemoveFailure::InUse;
  else if (error == EISDIR) failure = ERemoveFailure::NotAFile;
  return {failure, static_cast<std::uint32_t>(error)};
}

class CPortableFileRemover final : public IFileRemover {
 public:
  SRemoveResult RemoveFileIf(const std::u16string& path, const StillAsJudged& stillAsJudged) override {
    // The host cannot delete through an open file; asking just before the unlink is as near
    // as it comes. DeleteFileW never removes a folder; unlink would not either, but say so.
    const std::string host = ToHostPath(path);
    struct stat info {};
    if (lstat(host.c_str(), &info) != 0) return FailureOf(errno);
    if (S_ISDIR(info.st_mode)) return FailureOf(EISDIR);
    const std::size_t slash = host.find_last_of('/');
    if (!stillAsJudged(HostFileStamp(info, slash == std::string::npos ? host : host.substr(slash + 1)))) {
      return {ERemoveFailure::Changed, 0};
    }
    if (unlink(host.c_str()) != 0) return FailureOf(errno);
    return {};
  }
  // There is no system start to defer to on a host: scheduling always fails, as it does on
  // Windows without the right to record it.
  SRemoveResult RemoveFileAtRestart(const std::u16string&) override { return FailureOf(ENOSYS); }
};

}  // namespace

IFileRemover& SystemFileRemover() {
  static CPortableFileRemover remover;
  return remover;
}

}  // namespace pellorin
