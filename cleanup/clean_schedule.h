// How often a cleanup may run.
#pragma once

#include <cstdint>

#include "platform/settings_file.h"

namespace pellorin {

inline constexpr int kMinimumCleanTimeDays = 10;

// Fewer than 10 days, negative values and non-numbers (read as 0) become 10.
int ClampCleanTime(int days);
// "CleanTime" (default 10), clamped; *read gets the value as the file gave it.
int ReadCleanTime(const ISettingsFile& settings, int* read = nullptr);
// Due when at least `cleanTimeDays` whole days have passed since the last cleanup; a last
// cleanup in the future (clock set back) is not due until the clock passes it by that much.
bool IsCleanupDue(std::int64_t lastCleanTime, std::int64_t now, int cleanTimeDays);

}  // namespace pellorin
