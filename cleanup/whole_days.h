// Whole days between two times, as both the schedule and the age of a file count them.
#pragma once

#include <cstdint>

namespace pellorin {

// Whole days from `then` to `now`, truncated toward zero; exact for any two 64-bit times.
std::int64_t DaysBetween(std::int64_t then, std::int64_t now);

}  // namespace pellorin
