#include "platform/disk_space.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace pellorin {

TEST(DiskSpace, RootOfTheCurrentDriveAndAMissingDrive) {
  std::uint64_t bytes = 0;
  EXPECT_TRUE(SystemDiskSpace().TotalFreeBytes(u"\\", &bytes));
  EXPECT_GT(bytes, 0u);
  EXPECT_FALSE(SystemDiskSpace().TotalFreeBytes(u"Q:\\", &bytes));
}

}  // namespace pellorin

namespace pellorin {

// Under a disk quota the two figures differ; the drive's own free bytes decide. (Wine gives
// the same number for both, so only this test can tell the choice.)
TEST(DiskSpace, TheDrivesFreeBytesDecideNotTheCallersQuota) {
  EXPECT_EQ(FreeBytesToCompare({.availableToCaller = 1000, .totalFree = 5'000'000'000}), 5'000'000'000u);
  EXPECT_EQ(FreeBytesToCompare({.availableToCaller = 5'000'000'000, .totalFree = 1000}), 1000u);
}

}  // namespace pellorin
