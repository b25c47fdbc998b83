// Free space on a drive.
#pragma once

#include <cstdint>
#include <string>

namespace pellorin {

class IDiskSpace {
 public:
  virtual ~IDiskSpace() = default;
  // GetDiskFreeSpaceExW on `root`: its third result, the total free bytes of the drive (not the
  // bytes left to the caller under quotas). False when the call fails.
  virtual bool TotalFreeBytes(const std::u16string& root, std::uint64_t* bytes) const = 0;
};

const IDiskSpace& SystemDiskSpace();

}  // namespace pellorin
