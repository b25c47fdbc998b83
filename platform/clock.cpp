#include "platform/clock.h"

#include <ctime>

namespace {

// The Windows C runtime's 64-bit conversions cover 1970-01-01 00:00:00 to 3000-12-31 23:59:59
// UTC and give no result outside; the host's C library goes further, and is held to the same
// range so that a native run decides about a file as Windows would.
constexpr std::int64_t kLastConvertibleSecond = 32535215999;

class CSystemClock final : public IClock {
 public:
  std::int64_t Now() const override { return static_cast<std::int64_t>(std::time(nullptr)); }

  bool LocalToTime(const SLocalTime& local, std::int64_t* seconds) const override {
    std::tm tm{};
    tm.tm_sec = local.second;
    tm.tm_min = local.minute;
    tm.tm_hour = local.hour;
    tm.tm_mday = local.day;
    tm.tm_mon = local.month - 1;
    tm.tm_year = local.year - 1900;
    tm.tm_isdst = -1;
    // time_t is 64 bits on both targets (mingw-w64 x86_64 maps mktime to _mktime64).
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return false;
    if (t < 0 || static_cast<std::int64_t>(t) > kLastConvertibleSecond) return false;
    *seconds = static_cast<std::int64_t>(t);
    return true;
  }
};

}  // namespace

const IClock& SystemClock() {
  static const CSystemClock clock;
  return clock;
}
