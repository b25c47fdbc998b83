#include "platform/directory_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "tests/support/file_time.h"
#include "tests/support/temp_folder.h"

namespace pellorin {

namespace {

namespace fs = std::filesystem;

TEST(DirectoryReader, ListsEveryEntryWithItsLocalWriteTime) {
  const CTempFolder folder;
  const fs::path& dir = folder.path();
  fs::create_directories(dir / "sub");
  std::ofstream(dir / "a.tmp") << "a";
  std::ofstream(dir / "sub" / "inner.tmp") << "i";
  const std::int64_t written = 1750000000;  // 2025-06-15
  ASSERT_TRUE(SetLastWriteTime(dir / "a.tmp", written));

  std::map<std::u16string, SDirectoryEntry> seen;
  ASSERT_TRUE(SystemDirectoryReader().ForEachEntry(dir.u16string() + u"\\*.*", [&](const SDirectoryEntry& e) { seen[e.name] = e; }));

  ASSERT_EQ(seen.size(), 4u);  // ".", "..", "a.tmp", "sub"; nothing from inside "sub"
  EXPECT_TRUE(seen.at(u".").attributes & kFileAttributeDirectory);
  EXPECT_TRUE(seen.at(u"..").attributes & kFileAttributeDirectory);
  EXPECT_TRUE(seen.at(u"sub").attributes & kFileAttributeDirectory);
  const SDirectoryEntry& file = seen.at(u"a.tmp");
  EXPECT_FALSE(file.attributes & kFileAttributeDirectory);
  ASSERT_TRUE(file.hasLocalWriteTime);
  std::int64_t back = 0;
  ASSERT_TRUE(SystemClock().LocalToTime(file.localWriteTime, &back));
  // Today's zone offset there, the file date's offset back: equal up to a daylight-saving shift.
  EXPECT_LE(std::llabs(back - written), 3600);
}

// Natively a backslash of a host name reads as U+F05C; a host name that holds U+F05C itself
// would read back as another file, so it is not listed at all.
TEST(DirectoryReader, HostNamesThatCannotBeToldApartAreLeftOut) {
#ifdef _WIN32
  GTEST_SKIP() << "no Windows name holds a backslash";
#else
  const CTempFolder folder;
  std::ofstream(folder.path() / "x\\y") << "1";
  std::ofstream(folder.path() / "x\xEF\x81\x9Cz") << "2";
  std::vector<std::u16string> names;
  ASSERT_TRUE(SystemDirectoryReader().ForEachEntry(folder.path().u16string() + u"\\*.*", [&](const SDirectoryEntry& e) {
    if (!(e.attributes & kFileAttributeDirectory)) names.push_back(e.name);
  }));
  EXPECT_EQ(names, std::vector<std::u16string>{u"x\uF05Cy"});
#endif
}

TEST(DirectoryReader, MissingFolderFindsNothing) {
  const CTempFolder folder;
  const fs::path dir = folder.path() / "absent";
  int visits = 0;
  EXPECT_FALSE(SystemDirectoryReader().ForEachEntry(dir.u16string() + u"\\*.*", [&](const SDirectoryEntry&) { ++visits; }));
  EXPECT_EQ(visits, 0);
}

}  // namespace

}  // namespace pellorin
