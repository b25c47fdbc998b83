#include "cleanup/clean_schedule.h"

#include <gtest/gtest.h>

#include "cleanup/purgelet_app.h"
#include "tests/cleanup/cleanup_fakes.h"

namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kNow = 1767225600;  // 2026-01-01 00:00:00 UTC
constexpr std::int64_t k2040 = 2208988800;  // 2040-01-01 00:00:00 UTC, past a 32-bit time

TEST(CleanSchedule, CleanTimeIsClampedToTenDays) {
  const std::pair<const char16_t*, int> cases[] = {
      {nullptr, 10}, {u"3", 10}, {u"-5", 10}, {u"abc", 10}, {u"0", 10},
      {u"9", 10},    {u"10", 10}, {u"30", 30}, {u"2147483647", 2147483647},
  };
  for (const auto& [text, days] : cases) {
    CFakeSettings settings;
    if (text) settings.values[u"CleanTime"] = text;
    EXPECT_EQ(ReadCleanTime(settings), days) << (text ? "set" : "missing");
  }
}

TEST(CleanSchedule, DueAtExactlyCleanTimeDays) {
  struct Case {
    std::int64_t last, now;
    int days;
    bool due;
  };
  const Case cases[] = {
      {kNow - 10 * kDay, kNow, 10, true},
      {kNow - 10 * kDay + 1, kNow, 10, false},  // one second short
      {kNow - 30 * kDay, kNow, 30, true},
      {kNow - 30 * kDay + 1, kNow, 30, false},
      {0, kNow, 10, true},                      // never cleaned
      {kNow + 5 * kDay, kNow, 10, false},       // clock set back
      {kNow + 5 * kDay, kNow + 15 * kDay, 10, true},
      {kNow + 5 * kDay, kNow + 15 * kDay - 1, 10, false},
      {k2040 - 10 * kDay, k2040, 10, true},  // LastCleanTime in December 2039
      {k2040 - 10 * kDay + 1, k2040, 10, false},
      {k2040, kNow, 10, false},  // a LastCleanTime after 2038 is no wrapped past
      // Damaged values at the ends of the range must not wrap around.
      {INT64_MIN, kNow, 10, true},
      {INT64_MAX, kNow, 10, false},
      {INT64_MIN, INT64_MAX, 2147483647, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsCleanupDue(c.last, c.now, c.days), c.due) << c.last << " " << c.now << " " << c.days;
  }
}

TEST(CleanSchedule, DaysTruncateTowardZero) {
  EXPECT_EQ(DaysBetween(0, kDay - 1), 0);
  EXPECT_EQ(DaysBetween(kDay - 1, 0), 0);
  EXPECT_EQ(DaysBetween(kDay + 1, 0), -1);
  EXPECT_EQ(DaysBetween(INT64_MIN, INT64_MAX), 213503982334601);  // (2^64 - 1) / 86400
}

// A due world: one old file, no protected names.
SFakeWorld DueWorld() {
  SFakeWorld world;
  world.clock.now = kNow;
  world.settings.values[u"TempDir"] = u"C:\\T";
  world.directory.folders[u"C:\\T\\*.*"] = {CFakeDirectory::File(u"old.tmp", kNow - 40 * kDay)};
  world.registry.qwords[u"LastCleanTime"] = static_cast<std::uint64_t>(kNow - 20 * kDay);
  return world;
}

TEST(CleanSchedule, DueRunCleansThenStoresTheTimeTakenBeforeIt) {
  SFakeWorld world = DueWorld();
  world.clock.step = 7;  // every later read of the clock is later
  RunCleanupIfDue(world.Env(), 10);
  EXPECT_EQ(world.remover.calls, std::vector<std::u16string>{u"delete:C:\\T\\old.tmp"});
  EXPECT_EQ(world.registry.writes, 1);
  EXPECT_EQ(world.registry.qwords[u"LastCleanTime"], static_cast<std::uint64_t>(kNow));
}

TEST(CleanSchedule, NotDueReadsButNeitherCleansNorWrites) {
  SFakeWorld world = DueWorld();
  world.registry.qwords[u"LastCleanTime"] = static_cast<std::uint64_t>(kNow - 10 * kDay + 1);
  RunCleanupIfDue(world.Env(), 10);
  EXPECT_EQ(world.registry.reads, 1);
  EXPECT_EQ(world.registry.writes, 0);
  EXPECT_TRUE(world.remover.calls.empty());
  EXPECT_TRUE(world.directory.patterns.empty());
}

TEST(CleanSchedule, NoKeyMeansNoCleanupAndNoWrite) {
  SFakeWorld world = DueWorld();
  world.registry.keyExists = false;
  RunCleanupIfDue(world.Env(), 10);
  EXPECT_EQ(world.registry.opens, 1);
  EXPECT_TRUE(world.directory.patterns.empty());
  EXPECT_EQ(world.names.calls, 0);
  EXPECT_TRUE(world.remover.calls.empty());
}

TEST(CleanSchedule, DueRunWithoutTempDirStillStoresTheTime) {
  SFakeWorld world = DueWorld();
  world.settings.values.erase(u"TempDir");
  world.registry.qwords.clear();  // never cleaned: reads 0
  RunCleanupIfDue(world.Env(), 10);
  EXPECT_EQ(world.names.calls, 0);  // no folder: the task list is not read
  EXPECT_EQ(world.registry.qwords[u"LastCleanTime"], static_cast<std::uint64_t>(kNow));
}

TEST(PurgeletPass, SpaceNotLowTouchesNeitherCleanTimeNorRegistry) {
  SFakeWorld world = DueWorld();
  world.disk.freeBytes = 1610612736ull;  // exactly the default threshold
  RunPurgeletPass(world.Env());
  EXPECT_EQ(world.registry.opens, 0);
  EXPECT_FALSE(world.settings.WasRead(u"CleanTime"));
  EXPECT_TRUE(world.remover.calls.empty());
}

TEST(PurgeletPass, LowSpaceUsesClampedCleanTime) {
  SFakeWorld world = DueWorld();
  world.disk.freeBytes = 0;
  world.settings.values[u"CleanTime"] = u"3";  // 10 days, and the last cleanup was 20 days ago
  world.directory.folders[u"C:\\T\\*.*"].push_back(CFakeDirectory::File(u"nine.tmp", kNow - 9 * kDay));
  RunPurgeletPass(world.Env());
  EXPECT_EQ(world.remover.calls, std::vector<std::u16string>{u"delete:C:\\T\\old.tmp"});
  EXPECT_EQ(world.registry.writes, 1);
}

}  // namespace
