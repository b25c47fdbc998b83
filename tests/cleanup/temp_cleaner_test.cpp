#include "cleanup/temp_cleaner.h"

#include <gtest/gtest.h>

#include "tests/cleanup/cleanup_fakes.h"

namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kNow = 1767225600;

SFakeWorld WorldWithFiles(std::initializer_list<const char16_t*> names) {
  SFakeWorld world;
  world.clock.now = kNow;
  world.settings.values[u"TempDir"] = u"D:\\Downloads\\Temp";
  auto& entries = world.directory.folders[u"D:\\Downloads\\Temp\\*.*"];
  for (const char16_t* name : names) entries.push_back(CFakeDirectory::File(name, kNow - 30 * kDay));
  return world;
}

std::vector<std::u16string> Deleted(const SFakeWorld& world) {
  std::vector<std::u16string> paths;
  for (const auto& call : world.remover.calls) {
    if (call.starts_with(u"delete:")) paths.push_back(call.substr(7));
  }
  return paths;
}

TEST(TempCleaner, ProtectedPositionsAreSparedAndTheRestDeletedInOrder) {
  SFakeWorld world = WorldWithFiles({u"movie.avi.part", u"b.tmp", u"c.tmp", u"x-SHOW-1.part", u"show.nfo", u"d.tmp", u"e.tmp"});
  world.names.names = {u"Movie", u"show"};
  CleanTempFolder(world.Env(), 10);
  const std::u16string dir = u"D:\\Downloads\\Temp\\";
  EXPECT_EQ(Deleted(world), (std::vector<std::u16string>{dir + u"b.tmp", dir + u"c.tmp", dir + u"d.tmp", dir + u"e.tmp"}));
}

TEST(TempCleaner, WithoutNamesEverythingOldGoes) {
  SFakeWorld world = WorldWithFiles({u"a", u"b"});
  world.names.found = false;
  CleanTempFolder(world.Env(), 10);
  EXPECT_EQ(Deleted(world).size(), 2u);
}

TEST(TempCleaner, EmptyNameOrFolderNameKeepsEverything) {
  for (const char16_t* name : {u"", u"TEMP", u"downloads\\t"}) {
    SFakeWorld world = WorldWithFiles({u"a", u"b"});
    world.names.names = {u"unrelated", name};
    CleanTempFolder(world.Env(), 10);
    EXPECT_TRUE(world.remover.calls.empty());
  }
}

TEST(TempCleaner, NoFolderMeansTheTaskListIsNotRead) {
  SFakeWorld world;
  CleanTempFolder(world.Env(), 10);
  EXPECT_EQ(world.names.calls, 0);
  world.settings.values[u"TempDir"] = u"D:\\Missing";
  CleanTempFolder(world.Env(), 10);
  EXPECT_EQ(world.names.calls, 0);
  EXPECT_TRUE(world.remover.calls.empty());
}

TEST(TempCleaner, FilesInUseAreScheduledAndFailuresAreSilent) {
  CFakeRemover remover;
  remover.inUse = {u"b", u"c"};
  remover.canSchedule = false;
  DeleteOrScheduleFiles(remover, {u"a", u"b", u"c", u"d"});
  EXPECT_EQ(remover.calls, (std::vector<std::u16string>{u"delete:a", u"delete:b", u"schedule:b", u"delete:c",
                                                         u"schedule:c", u"delete:d"}));
}

}  // namespace
