#include "cleanup/cleanup_plan.h"

#include <gtest/gtest.h>

#include "tests/cleanup/cleanup_fakes.h"

namespace pellorin {

namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kNow = 1767225600;
const std::u16string kDir = u"D:\\Downloads\\Temp\\";

SFakeWorld WorldWithFiles(std::initializer_list<const char16_t*> names) {
  SFakeWorld world;
  world.clock.now = kNow;
  world.settings.values[u"TempDir"] = u"D:\\Downloads\\Temp";
  auto& entries = world.directory.folders[u"D:\\Downloads\\Temp\\*.*"];
  for (const char16_t* name : names) entries.push_back(CFakeDirectory::File(name, kNow - 30 * kDay));
  return world;
}

std::vector<EEntryFate> Fates(const SCleanupPlan& plan) {
  std::vector<EEntryFate> fates;
  for (const SPlannedEntry& entry : plan.entries) fates.push_back(entry.fate);
  return fates;
}

TEST(CleanupPlan, ProtectedPositionsAreSparedAndTheRestDeletedInOrder) {
  SFakeWorld world = WorldWithFiles({u"movie.avi.part", u"b.tmp", u"c.tmp", u"x-SHOW-1.part", u"show.nfo", u"d.tmp", u"e.tmp"});
  world.names.names = {u"Movie", u"show"};
  const SCleanupPlan plan = PlanCleanup(world.Env(), EPlanScope::Preview);
  EXPECT_EQ(plan.deleteOrder, (std::vector<std::u16string>{kDir + u"b.tmp", kDir + u"c.tmp", kDir + u"d.tmp", kDir + u"e.tmp"}));
  EXPECT_EQ(plan.entries[0].keptByName, 0);
  EXPECT_EQ(plan.entries[3].keptByName, 1);
  EXPECT_EQ(plan.entries[4].fate, EEntryFate::KeptByName);
}

TEST(CleanupPlan, EmptyNameOrFolderNameKeepsEverything) {
  for (const char16_t* name : {u"", u"TEMP", u"downloads\\t"}) {
    SFakeWorld world = WorldWithFiles({u"a", u"b"});
    world.names.names = {u"unrelated", name};
    const SCleanupPlan plan = PlanCleanup(world.Env(), EPlanScope::Preview);
    EXPECT_TRUE(plan.deleteOrder.empty());
    EXPECT_EQ(Fates(plan), (std::vector<EEntryFate>{EEntryFate::KeptByName, EEntryFate::KeptByName}));
  }
}

TEST(CleanupPlan, EveryEntryHasItsFate) {
  SFakeWorld world = WorldWithFiles({});
  world.directory.folders[u"D:\\Downloads\\Temp\\*.*"] = {
      CFakeDirectory::Folder(u"."),
      CFakeDirectory::Folder(u".."),
      CFakeDirectory::Folder(u"sub"),
      {u"undated", 0x20, false, {}},
      CFakeDirectory::File(u"young", kNow - 3 * kDay),
      CFakeDirectory::File(u"Movie.part", kNow - 12 * kDay),
      CFakeDirectory::File(u"gone", kNow - 12 * kDay),
  };
  world.names.names = {u"movie"};
  const SCleanupPlan plan = PlanCleanup(world.Env(), EPlanScope::Preview);
  EXPECT_EQ(Fates(plan), (std::vector<EEntryFate>{EEntryFate::Subfolder, EEntryFate::Undated, EEntryFate::Young,
                                                  EEntryFate::KeptByName, EEntryFate::Delete}));
  EXPECT_EQ(plan.entries[2].ageDays, 3);
  EXPECT_EQ(plan.entries[4].path, kDir + u"gone");
  EXPECT_EQ(plan.entries[4].deletePath, kDir + u"gone");
}

// A listed name that holds a separator (Wine lists a host name so) joined to the folder is a
// path to another file: beside the folder, in a subfolder, or the program itself.
TEST(CleanupPlan, NamesThatAreNoNamesOfTheFolderAreNeverDeleted) {
  const std::pair<std::u16string, bool> cases[] = {
      {u"..\\outside.txt", false}, {u"x\\y", false}, {u"sub\\..\\..\\app\\Purgelet.exe", false},
      {u"a/b", false},             {u"/", false},     {u"", false},
      {u"x.", true},  // reached through its literal form, as ever
      {u"..x", true}, {u"a b", true},
  };
  for (const auto& [name, single] : cases) {
    SCOPED_TRACE(std::string(name.begin(), name.end()));
    SFakeWorld world = WorldWithFiles({});
    world.directory.folders[u"D:\\Downloads\\Temp\\*.*"] = {CFakeDirectory::File(name, kNow - 30 * kDay),
                                                              CFakeDirectory::File(name, kNow - kDay)};
    const SCleanupPlan plan = PlanCleanup(world.Env(), EPlanScope::Preview);
    ASSERT_EQ(plan.entries.size(), 2u);
    if (single) {
      EXPECT_EQ(Fates(plan), (std::vector<EEntryFate>{EEntryFate::Delete, EEntryFate::Young}));
    } else {
      EXPECT_EQ(Fates(plan), (std::vector<EEntryFate>{EEntryFate::InvalidName, EEntryFate::InvalidName}));
      EXPECT_TRUE(plan.deleteOrder.empty());
    }
  }
}

// Only a list read whole tells which files no task needs; only a list held open is worth
// another try.
TEST(CleanupPlan, TheTaskListStateDecides) {
  struct SCase {
    ETaskListState state;
    ETaskListReason reason;
    int busyTries;
    std::vector<EEntryFate> fates;
    int tries;
  };
  const SCase cases[] = {
      {ETaskListState::Read, ETaskListReason::None, 0, {EEntryFate::KeptByName, EEntryFate::Delete}, 1},
      {ETaskListState::Absent, ETaskListReason::NoFile, 0, {EEntryFate::Delete, EEntryFate::Delete}, 1},
      {ETaskListState::Damaged, ETaskListReason::None, 0, {EEntryFate::KeptByTaskList, EEntryFate::KeptByTaskList}, 1},
      {ETaskListState::Unreadable, ETaskListReason::FileRefused, 0,
       {EEntryFate::KeptByTaskList, EEntryFate::KeptByTaskList}, kTaskListTries},
      {ETaskListState::Unreadable, ETaskListReason::ReadFailed, 0,
       {EEntryFate::KeptByTaskList, EEntryFate::KeptByTaskList}, kTaskListTries},
      // What a wait cannot change is not tried again.
      {ETaskListState::Unreadable, ETaskListReason::DataFolderTooLong, 0,
       {EEntryFate::KeptByTaskList, EEntryFate::KeptByTaskList}, 1},
      {ETaskListState::Unreadable, ETaskListReason::DataFolderOtherType, 0,
       {EEntryFate::KeptByTaskList, EEntryFate::KeptByTaskList}, 1},
      {ETaskListState::Unreadable, ETaskListReason::PathTooLong, 0,
       {EEntryFate::KeptByTaskList, EEntryFate::KeptByTaskList}, 1},
      {ETaskListState::Read, ETaskListReason::None, kTaskListTries - 1, {EEntryFate::KeptByName, EEntryFate::Delete},
       kTaskListTries},
      {ETaskListState::Read, ETaskListReason::None, kTaskListTries,
       {EEntryFate::KeptByTaskList, EEntryFate::KeptByTaskList}, kTaskListTries},
  };
  for (const SCase& c : cases) {
    SFakeWorld world = WorldWithFiles({u"Movie.part", u"other"});
    world.names.names = {u"movie"};
    world.names.state = c.state;
    world.names.reason = c.reason;
    world.names.busyTries = c.busyTries;
    const SCleanupPlan plan = PlanCleanup(world.Env(), EPlanScope::Preview);
    const bool busy = c.busyTries >= kTaskListTries;
    SCOPED_TRACE(TaskListReasonName(c.reason));
    ASSERT_TRUE(plan.taskList.has_value());
    EXPECT_EQ(plan.taskList->state, busy ? ETaskListState::Unreadable : c.state);
    EXPECT_EQ(plan.taskList->reason, busy ? ETaskListReason::FileRefused : c.reason);
    EXPECT_EQ(Fates(plan), c.fates);
    const int tries = c.tries;
    EXPECT_EQ(plan.taskListTries, tries);
    EXPECT_EQ(world.waiter.waits, std::vector<int>(static_cast<std::size_t>(tries - 1), kTaskListRetryMilliseconds));
  }
}

// The preview looks past every stop of the pass; the pass reads nothing it does not need.
TEST(CleanupPlan, PreviewLooksPastTheStopsOfThePass) {
  SFakeWorld world = WorldWithFiles({u"a"});
  world.disk.freeBytes = UINT64_MAX;  // plenty of space
  world.registry.keyExists = false;
  const SCleanupPlan preview = PlanCleanup(world.Env(), EPlanScope::Preview);
  EXPECT_FALSE(preview.space.low);
  EXPECT_FALSE(preview.keyOpened);
  EXPECT_FALSE(preview.cleanupRuns);
  EXPECT_EQ(preview.deleteOrder, std::vector<std::u16string>{kDir + u"a"});

  SFakeWorld passWorld = WorldWithFiles({u"a"});
  passWorld.disk.freeBytes = UINT64_MAX;
  const SCleanupPlan pass = PlanCleanup(passWorld.Env(), EPlanScope::Pass);
  EXPECT_FALSE(pass.scheduleRead);
  EXPECT_FALSE(pass.folderListed);
  EXPECT_EQ(passWorld.registry.opens, 0);
  EXPECT_TRUE(passWorld.directory.patterns.empty());
}

TEST(CleanupPlan, RecordsWhatWasRead) {
  SFakeWorld world = WorldWithFiles({});
  world.settings.values[u"CleanSpace"] = u"2.1";
  world.settings.values[u"CleanTime"] = u"-5";
  world.disk.freeBytes = 7;
  world.registry.qwords[u"LastCleanTime"] = static_cast<std::uint64_t>(kNow - 25 * kDay - 1);
  const SCleanupPlan plan = PlanCleanup(world.Env(), EPlanScope::Pass);
  EXPECT_EQ(plan.space.cleanSpaceText, u"2.1");
  EXPECT_EQ(plan.space.thresholdBytes, 2254857728ull);
  EXPECT_EQ(plan.space.driveRoot, u"D:\\");
  EXPECT_EQ(plan.space.freeBytes, 7u);
  EXPECT_EQ(plan.cleanTimeRead, -5);
  EXPECT_EQ(plan.cleanTimeDays, 10);
  EXPECT_EQ(plan.now, kNow);
  EXPECT_EQ(plan.daysSince, 25);
  EXPECT_TRUE(plan.due);
  EXPECT_FALSE(plan.folderListed);  // listed, but empty: FindFirstFileW found nothing
  EXPECT_FALSE(plan.taskList.has_value());
}

}  // namespace

}  // namespace pellorin
