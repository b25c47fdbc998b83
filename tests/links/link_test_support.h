// Shared by the link tests: a clock whose local zone is UTC (or the machine's calendar with a
// fixed "now"), and the factory called with it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "links/mivra_link.h"
#include "platform/clock.h"

namespace pellorin {

class CFixedClock final : public IClock {
 public:
  explicit CFixedClock(std::int64_t now) : now_(now) {}
  static CFixedClock At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return CFixedClock(Seconds(SLocalTime{year, month, day, hour, minute, second}));
  }
  // The machine's zone and C library decide the calendar, "now" included: dates past 2038 go
  // through its 64-bit local-time conversion. Where that has no answer, "now" is 0.
  static CFixedClock OnMachineCalendarAt(int year, int month, int day, int hour = 0, int minute = 0,
                                         int second = 0) {
    std::int64_t now = 0;
    SystemClock().LocalToTime(SLocalTime{year, month, day, hour, minute, second}, &now);
    CFixedClock clock(now);
    clock.machineCalendar_ = true;
    return clock;
  }

  std::int64_t Now() const override { return now_; }
  bool LocalToTime(const SLocalTime& local, std::int64_t* seconds) const override {
    if (machineCalendar_) return SystemClock().LocalToTime(local, seconds);
    *seconds = Seconds(local);
    return true;
  }

 private:
  // Days since 1970-01-01 of a proleptic Gregorian date.
  static std::int64_t Seconds(const SLocalTime& t) {
    const std::int64_t y = t.year - (t.month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (t.month + 9) % 12;
    const std::int64_t doy = (153 * mp + 2) / 5 + t.day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const std::int64_t days = era * 146097 + doe - 719468;
    return days * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
  }

  std::int64_t now_;
  bool machineCalendar_ = false;
};

// 32 hash digits that decode to 01 23 45 67 89 AB CD EF twice.
inline const std::u16string kHash = u"0123456789ABCDEF0123456789ABCDEF";

inline std::unique_ptr<CMivraLink> Parse(const std::u16string& text,
                                         const IClock& clock = CFixedClock::At(2026, 1, 1)) {
  return std::unique_ptr<CMivraLink>(CMivraLink::CreateFromText(text.c_str(), clock));
}

// Narrow test texts are ASCII.
inline std::u16string U16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

}  // namespace pellorin
