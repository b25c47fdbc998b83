// "Now" and the local calendar. Rules take an IClock so that age, schedule and expiry
// decisions can be tested at exact boundaries, independent of the machine's clock and zone.
#pragma once

#include <cstdint>
#include <string>

namespace pellorin {

struct SLocalTime {
  int year;    // e.g. 2026
  int month;   // 1..12
  int day;     // 1..31
  int hour;
  int minute;
  int second;
};

class IClock {
 public:
  virtual ~IClock() = default;
  // Seconds since 1970-01-01 00:00:00 UTC, as the C library's 64-bit time gives it.
  virtual std::int64_t Now() const = 0;
  // The C library's 64-bit local-time conversion (mktime, daylight-saving flag -1): local calendar
  // fields to seconds since 1970 UTC. False where the C library gives no result, and on every
  // build for results before 1970 or after 3000 (UTC), where Windows' C runtime gives none.
  virtual bool LocalToTime(const SLocalTime& local, std::int64_t* seconds) const = 0;
  // How far the local zone is ahead of UTC at `t`, in seconds (the C library's 64-bit local-time
  // conversion); 0 for a clock without a zone, and where the conversion has no answer.
  virtual std::int64_t UtcOffsetAt(std::int64_t) const { return 0; }
  // Milliseconds from some fixed moment, on a count that never goes back (whatever is done to
  // the wall clock): for how long ago, never for when. 0 for a clock without one.
  virtual std::int64_t SteadyMilliseconds() const { return 0; }
};

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar (month 1..12).
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day);

// The machine's own clock and time zone.
const IClock& SystemClock();

// The machine's calendar and zone with "now" fixed: a dry run at a chosen time, or a test of a
// date the machine's clock has not reached yet.
class CFixedNowClock final : public IClock {
 public:
  explicit CFixedNowClock(std::int64_t now) : now_(now) {}
  std::int64_t Now() const override { return now_; }
  bool LocalToTime(const SLocalTime& local, std::int64_t* seconds) const override {
    return SystemClock().LocalToTime(local, seconds);
  }
  std::int64_t UtcOffsetAt(std::int64_t t) const override { return SystemClock().UtcOffsetAt(t); }
  std::int64_t SteadyMilliseconds() const override { return SystemClock().SteadyMilliseconds(); }

 private:
  std::int64_t now_;
};

// "2040-01-01 00:00:00 UTC" for 2208988800, through the C library's 64-bit UTC conversion;
// "?" where it has none.
std::string UtcText(std::int64_t seconds);

}  // namespace pellorin
