// How often a cleanup may run, and the run itself once it is due.
#pragma once

#include <cstdint>

#include "cleanup/cleanup_env.h"

inline constexpr int kMinimumCleanTimeDays = 10;

// "CleanTime" (default 10); fewer than 10 days, negative values and non-numbers become 10.
int ReadCleanTime(const ISettingsFile& settings);
// Whole days from `then` to `now`, truncated toward zero; exact for any two 64-bit times.
std::int64_t DaysBetween(std::int64_t then, std::int64_t now);
// Due when at least `cleanTimeDays` whole days have passed since the last cleanup; a last
// cleanup in the future (clock set back) is not due until the clock passes it by that much.
bool IsCleanupDue(std::int64_t lastCleanTime, std::int64_t now, int cleanTimeDays);
// Opens the client's key (nothing happens without it), reads LastCleanTime (0 when missing),
// and when due cleans the temporary folder and then stores the time read before the cleanup.
void RunCleanupIfDue(const SCleanupEnv& env, int cleanTimeDays);
