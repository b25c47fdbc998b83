#include "platform/read_only_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_folder.h"

namespace pellorin {

namespace {

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

TEST(ReadOnlyFile, OpensOnlyExistingRegularFiles) {
  CTempFolder dir;
  WriteFile(dir.path() / "f", "abc");
  CReadOnlyFile file;
  EXPECT_FALSE(file.Open((dir.path() / "absent").u16string()));
  EXPECT_FALSE(file.IsOpen());
  EXPECT_FALSE(file.Open(dir.path().u16string()));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "absent"));  // never created
  ASSERT_TRUE(file.Open((dir.path() / "f").u16string()));
  char buf[8];
  EXPECT_EQ(file.Read(buf, sizeof buf), 3u);
  EXPECT_EQ(file.Read(buf, sizeof buf), 0u);
}

// Windows opens without sharing: a second open fails while the first is held. POSIX has no
// share modes, so there the second open succeeds.
TEST(ReadOnlyFile, OpenIsExclusiveOnWindows) {
  CTempFolder dir;
  WriteFile(dir.path() / "f", "abc");
  const std::u16string path = (dir.path() / "f").u16string();
  CReadOnlyFile first;
  ASSERT_TRUE(first.Open(path));
  CReadOnlyFile second;
#ifdef _WIN32
  EXPECT_FALSE(second.Open(path));
  first.Close();
  EXPECT_TRUE(second.Open(path));
#else
  EXPECT_TRUE(second.Open(path));
#endif
}

}  // namespace pellorin
