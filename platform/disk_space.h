// Free space on a drive.
#pragma once

#include <cstdint>
#include <string>

namespace pellorin {

// What the system tells of a drive's free space.
struct SDriveFreeBytes {
  std::uint64_t availableToCaller = 0;  // what the calling user may still write, under quotas
  std::uint64_t totalFree = 0;          // free on the drive, for everyone
};
// The figure the cleanup goes by: the drive's own free bytes. A user near a quota has nothing
// to gain from deleting the client's files.
constexpr std::uint64_t FreeBytesToCompare(const SDriveFreeBytes& drive) { return drive.totalFree; }

class IDiskSpace {
 public:
  virtual ~IDiskSpace() = default;
  // GetDiskFreeSpaceExW on `root`: its third result, the total free bytes of the drive (not the
  // bytes left to the caller under quotas). False when the call fails.
  virtual bool TotalFreeBytes(const std::u16string& root, std::uint64_t* bytes) const = 0;
};

const IDiskSpace& SystemDiskSpace();

}  // namespace pellorin
