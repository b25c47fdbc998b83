#include "platform/directory_reader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>

#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(DirectoryReader, ListsEveryEntryWithItsLocalWriteTime) {
  const CTempFolder folder;
  const fs::path& dir = folder.path();
  fs::create_directories(dir / "sub");
  std::ofstream(dir / "a.tmp") << "a";
  std::ofstream(dir / "sub" / "inner.tmp") << "i";
  const std::int64_t written = 1750000000;  // 2025-06-15
  fs::last_write_time(dir / "a.tmp", std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(written))));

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

TEST(DirectoryReader, MissingFolderFindsNothing) {
  const CTempFolder folder;
  const fs::path dir = folder.path() / "absent";
  int visits = 0;
  EXPECT_FALSE(SystemDirectoryReader().ForEachEntry(dir.u16string() + u"\\*.*", [&](const SDirectoryEntry&) { ++visits; }));
  EXPECT_EQ(visits, 0);
}

}  // namespace
