#include "platform/file_remover.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/directory_reader.h"
#include "tests/support/temp_folder.h"

namespace pellorin {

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

// A host file name may hold a backslash; it names that file, never one inside a subfolder.
// Windows names cannot hold one, so there is nothing to make there.
TEST(FileRemover, HostNameWithABackslashIsNoPath) {
#ifdef _WIN32
  GTEST_SKIP() << "no Windows name holds a backslash";
#else
  const CTempFolder folder;
  const fs::path& dir = folder.path();
  fs::create_directories(dir / "a");
  std::ofstream(dir / "a" / "b") << "inside";
  std::ofstream(dir / "a\\b") << "beside";
  std::u16string listed;
  ASSERT_TRUE(SystemDirectoryReader().ForEachEntry(dir.u16string() + u"\\*.*", [&](const SDirectoryEntry& e) {
    if (!(e.attributes & kFileAttributeDirectory)) listed = e.name;
  }));
  EXPECT_EQ(listed.find(u'\\'), std::u16string::npos);
  EXPECT_TRUE(SystemFileRemover().RemoveFile(dir.u16string() + u"\\" + listed));
  EXPECT_FALSE(fs::exists(dir / "a\\b"));
  EXPECT_TRUE(fs::exists(dir / "a" / "b"));
#endif
}

}  // namespace

}  // namespace pellorin
