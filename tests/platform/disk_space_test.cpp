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
