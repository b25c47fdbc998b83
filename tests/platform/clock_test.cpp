#include "platform/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

namespace {

// The machine's zone at a date whose local time is known: local seconds minus UTC seconds.
std::int64_t ZoneOffsetAt(const SLocalTime& local, std::int64_t utcSeconds) {
  std::int64_t seconds = 0;
  EXPECT_TRUE(SystemClock().LocalToTime(local, &seconds));
  return seconds - utcSeconds;
}

TEST(SystemClock, NowIsTheSystemTime) {
  const auto system = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch()).count();
  EXPECT_LE(std::llabs(SystemClock().Now() - static_cast<std::int64_t>(system)), 2);
}

// A 32-bit time_t ends at 2038-01-19 03:14:07 UTC; the local-time conversion must go on to
// the C library's own end in the year 3000.
TEST(SystemClock, LocalDatesPast2038) {
  const std::int64_t offset = ZoneOffsetAt({2026, 1, 1, 0, 0, 0}, 1767225600);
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
    // Today's zone offset, give or take a daylight-saving hour.
    EXPECT_LE(std::llabs(seconds + offset - c.utcSeconds), 3600);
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

}  // namespace
