#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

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
