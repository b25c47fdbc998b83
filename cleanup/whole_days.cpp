#include "cleanup/whole_days.h"

std::int64_t DaysBetween(std::int64_t then, std::int64_t now) {
  // A damaged LastCleanTime can sit anywhere in the 64-bit range; the difference must not wrap
  // and turn a far past into a future.
  const __int128 seconds = static_cast<__int128>(now) - then;
  return static_cast<std::int64_t>(seconds / 86400);
}
