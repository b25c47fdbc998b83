#include "cleanup/clean_schedule.h"

#include <gtest/gtest.h>

#include "cleanup/whole_days.h"
#include "tests/cleanup/cleanup_fakes.h"

namespace pellorin {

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

}  // namespace

}  // namespace pellorin
