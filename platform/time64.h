// The C library's time functions at 64 bits, whatever the width of time_t: on x86 Windows
// time_t, time() and mktime() are 32 bits wide and end in January 2038.
#pragma once

#include <cstdint>
#include <ctime>

namespace pellorin {

// Seconds since 1970-01-01 00:00:00 UTC (time).
std::int64_t Time64();
// Local calendar fields to seconds since 1970 UTC (mktime, which also normalises `fields`);
// false where the C library gives no result.
bool MakeTime64(std::tm* fields, std::int64_t* seconds);
// Seconds since 1970 to UTC calendar fields (gmtime); false where the C library has none.
bool GmTime64(std::int64_t seconds, std::tm* fields);
// Seconds since 1970 to local calendar fields (localtime); false where the C library has none.
bool LocalTime64(std::int64_t seconds, std::tm* fields);

}  // namespace pellorin
