#include "cleanup/whole_days.h"

namespace pellorin {

std::int64_t DaysBetween(std::int64_t then, std::int64_t now) {
  // A damaged LastCleanTime can sit anywhere in the 64-bit range; the difference must not wrap
  // and turn a far past into a future. x86 has no 128-bit integer, so days and the seconds left
  // over are taken apart, neither of which can overflow.
  std::int64_t days = now / 86400 - then / 86400;
  const std::int64_t rest = now % 86400 - then % 86400;  // within two days either way
  days += rest / 86400;
  const std::int64_t left = rest % 86400;
  // Truncation toward zero: what is left must not point against the sign of the whole.
  if (days > 0 && left < 0) return days - 1;
  if (days < 0 && left > 0) return days + 1;
  return days;
}

}  // namespace pellorin
