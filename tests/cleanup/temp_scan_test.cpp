#include "cleanup/temp_scan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/cleanup/cleanup_fakes.h"
#include "tests/support/file_time.h"
#include "tests/support/temp_folder.h"

namespace pellorin {

namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kNow = 1767225600;  // 2026-01-01 00:00:00 UTC

SDirectoryEntry FileAt(SLocalTime when) { return {u"f", 0x20, true, when}; }

TEST(TempScan, EntryVerdicts) {
  CFakeClock clock;
  struct Case {
    const char* label;
    SDirectoryEntry entry;
    EEntryKind kind;
  };
  const Case cases[] = {
      {"exactly the minimum age", CFakeDirectory::File(u"f", kNow - 10 * kDay), EEntryKind::Old},
      {"one second younger", CFakeDirectory::File(u"f", kNow - 10 * kDay + 1), EEntryKind::Young},
      {"written now", CFakeDirectory::File(u"f", kNow), EEntryKind::Young},
      {"written in the future", CFakeDirectory::File(u"f", kNow + 400 * kDay), EEntryKind::Young},
      {"year 1899", FileAt({1899, 12, 31, 23, 59, 59}), EEntryKind::Old},
      {"year 1601 (a zero file time)", FileAt({1601, 1, 1, 0, 0, 0}), EEntryKind::Old},
      {"year 1950: no local-time result", FileAt({1950, 6, 1, 0, 0, 0}), EEntryKind::Undated},
      {"year 3001: no local-time result", FileAt({3001, 1, 1, 0, 0, 0}), EEntryKind::Undated},
      {"time the system could not convert", {u"f", 0x20, false, {}}, EEntryKind::Undated},
      {"plain subfolder", CFakeDirectory::Folder(u"sub"), EEntryKind::Subfolder},
      {"hidden archived reparse-point folder", CFakeDirectory::Folder(u"j", 0x02 | 0x20 | 0x400), EEntryKind::Subfolder},
      {"old folder", {u"d", 0x10, true, {1601, 1, 1, 0, 0, 0}}, EEntryKind::Subfolder},
      {"hidden, system, read-only file", {u"h", 0x01 | 0x02 | 0x04, true, {1601, 1, 1, 0, 0, 0}}, EEntryKind::Old},
  };
  for (const Case& c : cases) EXPECT_EQ(ClassifyEntry(c.entry, kNow, 10, clock).kind, c.kind) << c.label;
  EXPECT_EQ(ClassifyEntry(CFakeDirectory::File(u"f", kNow - 12 * kDay - 5), kNow, 10, clock).ageDays, 12);
  // A year before 1900 reads as 1970-01-01: older than any minimum age a client would set.
  EXPECT_EQ(ClassifyEntry(FileAt({1899, 1, 1, 0, 0, 0}), kNow, 20000, clock).kind, EEntryKind::Old);
}

std::vector<std::u16string> OldPaths(const std::vector<SListedEntry>& entries) {
  std::vector<std::u16string> paths;
  for (const SListedEntry& entry : entries) {
    if (entry.verdict.kind == EEntryKind::Old) paths.push_back(entry.path);
  }
  return paths;
}

TEST(TempScan, ListsEveryEntryInListingOrder) {
  CFakeClock clock;
  clock.now = kNow;
  CFakeDirectory directory;
  directory.folders[u"D:\\Temp\\*.*"] = {
      CFakeDirectory::Folder(u"."),
      CFakeDirectory::Folder(u".."),
      CFakeDirectory::File(u"zeta.part", kNow - 11 * kDay),
      CFakeDirectory::File(u"young.part", kNow - 2 * kDay),
      CFakeDirectory::Folder(u"Sub"),
      CFakeDirectory::File(u"Alpha.PART", kNow - 10 * kDay),
  };
  std::vector<SListedEntry> entries;
  EXPECT_TRUE(ListFolderEntries(directory, clock, u"D:\\Temp", 10, entries));
  ASSERT_EQ(entries.size(), 4u);  // "." and ".." are the folder and its parent, not entries
  EXPECT_EQ(entries[1].name, u"young.part");
  EXPECT_EQ(entries[1].verdict.kind, EEntryKind::Young);
  EXPECT_EQ(entries[2].verdict.kind, EEntryKind::Subfolder);
  EXPECT_EQ(OldPaths(entries), (std::vector<std::u16string>{u"D:\\Temp\\zeta.part", u"D:\\Temp\\Alpha.PART"}));
  EXPECT_EQ(directory.patterns, std::vector<std::u16string>{u"D:\\Temp\\*.*"});
}

TEST(TempScan, TrailingBackslashIsDoubled) {
  CFakeClock clock;
  clock.now = kNow;
  CFakeDirectory directory;
  directory.folders[u"D:\\Temp\\\\*.*"] = {CFakeDirectory::File(u"a", kNow - kDay * 100)};
  std::vector<SListedEntry> entries;
  EXPECT_TRUE(ListFolderEntries(directory, clock, u"D:\\Temp\\", 10, entries));
  EXPECT_EQ(OldPaths(entries), std::vector<std::u16string>{u"D:\\Temp\\\\a"});
}

TEST(TempScan, FolderOfSubfoldersOnlyIsListedButHasNoCandidate) {
  SFakeWorld world;
  world.directory.folders[u"D:\\Temp\\*.*"] = {CFakeDirectory::Folder(u"."), CFakeDirectory::Folder(u"a")};
  std::vector<SListedEntry> entries;
  EXPECT_TRUE(ScanTempFolder(world.Env(), u"D:\\Temp", 10, entries));
  EXPECT_TRUE(OldPaths(entries).empty());
}

TEST(TempScan, NoFolderMeansFalse) {
  SFakeWorld world;
  std::vector<SListedEntry> entries;
  EXPECT_FALSE(ScanTempFolder(world.Env(), u"", 10, entries));  // TempDir missing
  EXPECT_TRUE(world.directory.patterns.empty());
  EXPECT_FALSE(ScanTempFolder(world.Env(), u"D:\\Missing", 10, entries));
  EXPECT_EQ(world.directory.patterns, std::vector<std::u16string>{u"D:\\Missing\\*.*"});
  EXPECT_TRUE(entries.empty());
}

// Past 2038 on the machine's own listing and calendar, "now" fixed at 2040-01-01 00:00 UTC: a
// 32-bit time anywhere on the way would make the file undated or wrap its age.
TEST(TempScan, FileWrittenIn2039OnTheMachineCalendar) {
  const CTempFolder folder;
  const std::filesystem::path file = folder.path() / "late.part";
  std::ofstream(file) << "x";
  const std::int64_t written = 2191752000;  // 2039-06-15 12:00:00 UTC: 199.5 days before now
  ASSERT_TRUE(SetLastWriteTime(file, written));
  const CFixedNowClock clock(2208988800);

  std::vector<SListedEntry> at199, at200;
  ASSERT_TRUE(ListFolderEntries(SystemDirectoryReader(), clock, folder.path().u16string(), 199, at199));
  ASSERT_TRUE(ListFolderEntries(SystemDirectoryReader(), clock, folder.path().u16string(), 200, at200));
  EXPECT_EQ(OldPaths(at199), std::vector<std::u16string>{folder.path().u16string() + u"\\late.part"});
  EXPECT_TRUE(OldPaths(at200).empty());
}

}  // namespace

}  // namespace pellorin
