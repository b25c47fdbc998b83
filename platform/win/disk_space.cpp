#include "platform/disk_space.h"

#include "platform/win/win32.h"

namespace pellorin {

namespace {

class CWinDiskSpace final : public IDiskSpace {
 public:
  bool TotalFreeBytes(const std::u16string& root, std::uint64_t* bytes) const override {
    ULARGE_INTEGER available{}, total{}, totalFree{};
    if (!GetDiskFreeSpaceExW(W(root), &available, &total, &totalFree)) return false;
    *bytes = FreeBytesToCompare({available.QuadPart, totalFree.QuadPart});
    return true;
  }
};

}  // namespace

const IDiskSpace& SystemDiskSpace() {
  static const CWinDiskSpace disk;
  return disk;
}

}  // namespace pellorin
