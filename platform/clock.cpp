#include "platform/clock.h"

#include <chrono>

#include "platform/time64.h"

namespace pellorin {

namespace {

// The Windows C runtime's 64-bit conversions cover 1970-01-01 00:00:00 to 3000-12-31 23:59:59
// UTC and give no result outside; the host's C library goes further, and is held to the same
// range so that a native run decides about a file as Windows would.
constexpr std::int64_t kLastConvertibleSecond = 32535215999;

class CSystemClock final : public IClock {
 public:
  std::int64_t Now() const override { return Time64(); }

  bool LocalToTime(const SLocalTime& local, std::int64_t* seconds) const override {
    std::tm fields{};
    fields.tm_sec = local.second;
    fields.tm_min = local.minute;
    fields.tm_hour = local.hour;
    fields.tm_mday = local.day;
    fields.tm_mon = local.month - 1;
    fields.tm_year = local.year - 1900;
    fields.tm_isdst = -1;
    std::int64_t t = 0;
    if (!MakeTime64(&fields, &t)) return false;
    if (t < 0 || t > kLastConvertibleSecond) return false;
    *seconds = t;
    return true;
  }

  std::int64_t UtcOffsetAt(std::int64_t t) const override {
    std::tm local{};
    if (!LocalTime64(t, &local)) return 0;
    const std::int64_t asUtc = DaysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                                             static_cast<unsigned>(local.tm_mday)) * 86400 +
                               local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    return asUtc - t;
  }

  std::int64_t SteadyMilliseconds() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
};

}  // namespace

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

const IClock& SystemClock() {
  static const CSystemClock clock;
  return clock;
}

std::string UtcText(std::int64_t seconds) {
  std::tm fields{};
  char text[64];
  if (!GmTime64(seconds, &fields) || std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &fields) == 0) {
    return "?";
  }
  return text;
}

}  // namespace pellorin
