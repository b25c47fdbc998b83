#include <sys/statvfs.h>

#include "platform/disk_space.h"
#include "platform/posix/native_text.h"

namespace pellorin {

namespace {

class CPortableDiskSpace final : public IDiskSpace {
 public:
  bool TotalFreeBytes(const std::u16string& root, std::uint64_t* bytes) const override {
    // A drive root such as "D:\" means nothing here; "\" is the host's root.
    std::string path = ToHostPath(root);
    if (path.size() >= 2 && path[1] == ':') return false;
    struct statvfs info {};
    if (statvfs(path.c_str(), &info) != 0) return false;
    // f_bavail leaves out what only the superuser may use; f_bfree is the drive's own figure.
    *bytes = FreeBytesToCompare({static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize,
                                 static_cast<std::uint64_t>(info.f_bfree) * info.f_frsize});
    return true;
  }
};

}  // namespace

const IDiskSpace& SystemDiskSpace() {
  static const CPortableDiskSpace disk;
  return disk;
}

}  // namespace pellorin
