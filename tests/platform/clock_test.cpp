#include "platform/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/time64.h"
#include "platform/waiter.h"

namespace pellorin {

namespace {

// How far the local-time conversion moves calendar fields from their reading as UTC (minus the
// zone's offset east of UTC), at a date whose UTC reading is known.
std::int64_t ConversionShiftAt(const SLocalTime& local, std::int64_t utcSeconds) {
  std::int64_t seconds = 0;
  EXPECT_TRUE(SystemClock().LocalToTime(local, &seconds));
  return seconds - utcSeconds;
}

TEST(SystemClock, NowIsTheSystemTime) {
  const auto system = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch()).count();
  EXPECT_LE(std::llabs(SystemClock().Now() - static_cast<std::int64_t>(system)), 2);
}

TEST(SystemClock, SteadyMillisecondsCountTheTimeBetween) {
  const std::int64_t before = SystemClock().SteadyMilliseconds();
  SystemWaiter().WaitMilliseconds(30);
  const std::int64_t after = SystemClock().SteadyMilliseconds();
  EXPECT_GE(after - before, 25);
  EXPECT_GE(CFixedNowClock(0).SteadyMilliseconds(), after) << "a fixed \"now\" keeps the steady count going";
}

// A 32-bit time_t ends at 2038-01-19 03:14:07 UTC; the local-time conversion must go on to
// the C library's own end in the year 3000.
TEST(SystemClock, LocalDatesPast2038) {
  const std::int64_t shift = ConversionShiftAt({2026, 1, 1, 0, 0, 0}, 1767225600);
  struct Case {
    SLocalTime local;
    std::int64_t utcSeconds;  // the same calendar fields read as UTC
  };
  const Case cases[] = {
      {{2038, 1, 19, 3, 14, 7}, 2147483647},
      {{2038, 1, 19, 3, 14, 8}, 2147483648},
      {{2039, 6, 15, 12, 0, 0}, 2191752000},
      {{2040, 1, 1, 0, 0, 0}, 2208988800},
      {{2099, 12, 31, 0, 0, 0}, 4102358400},
      {{2999, 12, 31, 0, 0, 0}, 32503593600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utcSeconds);
    std::int64_t seconds = 0;
    ASSERT_TRUE(SystemClock().LocalToTime(c.local, &seconds));
    // The same shift, give or take a daylight-saving hour.
    EXPECT_LE(std::llabs(seconds - shift - c.utcSeconds), 3600);
  }
}

TEST(SystemClock, UtcTextPast2038) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "1970-01-01 00:00:00 UTC"},
      {2147483647, "2038-01-19 03:14:07 UTC"},
      {2147483648, "2038-01-19 03:14:08 UTC"},
      {2208988800, "2040-01-01 00:00:00 UTC"},
      {4102358400, "2099-12-31 00:00:00 UTC"},
      {INT64_MAX, "?"},  // a damaged LastCleanTime
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(UtcText(seconds), text) << seconds;

}

// The zone's offset at a moment is what the local-time conversion undoes: the local calendar
// of t, read back, is t again. The test runs in UTC+8 (TZ=CST-8) know the offset itself.
TEST(SystemClock, UtcOffsetMatchesTheLocalTimeConversion) {
  for (const std::int64_t t : {std::int64_t{1767268800}, std::int64_t{1782993600}, std::int64_t{2208988800}}) {
    SCOPED_TRACE(t);
    const std::int64_t offset = SystemClock().UtcOffsetAt(t);
    EXPECT_LE(std::llabs(offset), 14 * 3600);
    std::tm fields{};
    ASSERT_TRUE(GmTime64(t + offset, &fields));
    std::int64_t back = 0;
    ASSERT_TRUE(SystemClock().LocalToTime({fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour,
                                           fields.tm_min, fields.tm_sec},
                                          &back));
    EXPECT_EQ(back, t);
    const char* zone = std::getenv("TZ");
    if (zone != nullptr && std::strcmp(zone, "CST-8") == 0) {
      EXPECT_EQ(offset, 8 * 3600);
    }
  }
  EXPECT_EQ(CFixedNowClock(0).UtcOffsetAt(1767268800), SystemClock().UtcOffsetAt(1767268800));
}

// Windows' C runtime converts local dates from 1970 to 3000 only (in UTC); the host's C library
// is held to the same range, so that both builds judge a file's age alike. The dates keep more
// than a day from each end, so that no zone moves them across.
TEST(Clock, LocalDatesConvertFrom1970To3000Only) {
  const struct {
    SLocalTime local;
    bool converts;
  } cases[] = {
      {{1899, 12, 31, 12, 0, 0}, false}, {{1900, 1, 1, 0, 0, 0}, false},   {{1950, 6, 1, 0, 0, 0}, false},
      {{1969, 12, 30, 12, 0, 0}, false}, {{1970, 1, 2, 12, 0, 0}, true},   {{2026, 1, 1, 0, 0, 0}, true},
      {{3000, 12, 30, 12, 0, 0}, true},  {{3001, 1, 2, 0, 0, 0}, false},   {{9999, 1, 1, 0, 0, 0}, false},
  };
  for (const auto& c : cases) {
    std::int64_t seconds = 0;
    EXPECT_EQ(SystemClock().LocalToTime(c.local, &seconds), c.converts) << c.local.year << "-" << c.local.month;
  }
  std::int64_t seconds = 0;
  ASSERT_TRUE(SystemClock().LocalToTime({2026, 1, 1, 0, 0, 0}, &seconds));
  EXPECT_LE(std::llabs(seconds - 1767225600), 14 * 3600);  // 2026-01-01 in some zone
}

}  // namespace

}  // namespace pellorin
