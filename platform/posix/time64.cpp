#include "platform/time64.h"

namespace pellorin {

// The 64-bit Linux targets this half is built for have a 64-bit time_t.
static_assert(sizeof(std::time_t) == 8, "the portable build needs a 64-bit time_t");

std::int64_t Time64() { return static_cast<std::int64_t>(std::time(nullptr)); }

bool MakeTime64(std::tm* fields, std::int64_t* seconds) {
  const std::time_t t = std::mktime(fields);
  if (t == static_cast<std::time_t>(-1)) return false;
  *seconds = static_cast<std::int64_t>(t);
  return true;
}

bool GmTime64(std::int64_t seconds, std::tm* fields) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  return gmtime_r(&t, fields) != nullptr;
}

bool LocalTime64(std::int64_t seconds, std::tm* fields) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  return localtime_r(&t, fields) != nullptr;
}

}  // namespace pellorin
