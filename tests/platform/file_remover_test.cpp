#include "platform/file_remover.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/disk_space.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(FileRemover, DeletesFilesButNeverFolders) {
  const CTempFolder folder;
  const fs::path& dir = folder.path();
  fs::create_directories(dir / "sub");
  std::ofstream(dir / "a.tmp") << "a";
  IFileRemover& remover = SystemFileRemover();
  EXPECT_TRUE(remover.RemoveFile((dir / "a.tmp").u16string()));
  EXPECT_FALSE(fs::exists(dir / "a.tmp"));
  EXPECT_FALSE(remover.RemoveFile((dir / "a.tmp").u16string()));  // already gone
  EXPECT_FALSE(remover.RemoveFile((dir / "sub").u16string()));
  EXPECT_TRUE(fs::exists(dir / "sub"));
}

TEST(DiskSpace, RootOfTheCurrentDriveAndAMissingDrive) {
  std::uint64_t bytes = 0;
  EXPECT_TRUE(SystemDiskSpace().TotalFreeBytes(u"\\", &bytes));
  EXPECT_GT(bytes, 0u);
  EXPECT_FALSE(SystemDiskSpace().TotalFreeBytes(u"Q:\\", &bytes));
}

}  // namespace
