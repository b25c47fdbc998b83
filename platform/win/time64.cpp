#include "platform/time64.h"

#include <time.h>

#include "platform/win/win32.h"

namespace pellorin {

namespace {

// FILETIME counts 100-nanosecond ticks from 1601-01-01 UTC; this many seconds lie between that
// day and 1970-01-01.
constexpr std::uint64_t kTicksPerSecond = 10000000;
constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600;

}  // namespace

// Straight from the system's clock: the C runtime's _time64 asks for the time zone on every call
// (about 5 us under Wine), and a pass takes the time for each record it writes.
std::int64_t Time64() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  const std::uint64_t ticks = (static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  return static_cast<std::int64_t>(ticks / kTicksPerSecond) - kSecondsFrom1601To1970;
}

bool MakeTime64(std::tm* fields, std::int64_t* seconds) {
  const __time64_t t = _mktime64(fields);
  if (t == -1) return false;
  *seconds = static_cast<std::int64_t>(t);
  return true;
}

bool GmTime64(std::int64_t seconds, std::tm* fields) {
  const __time64_t t = seconds;
  return _gmtime64_s(fields, &t) == 0;
}

bool LocalTime64(std::int64_t seconds, std::tm* fields) {
  const __time64_t t = seconds;
  return _localtime64_s(fields, &t) == 0;
}

}  // namespace pellorin
