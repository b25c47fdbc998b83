#include "platform/time64.h"

#include <time.h>

namespace pellorin {

std::int64_t Time64() { return static_cast<std::int64_t>(_time64(nullptr)); }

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
