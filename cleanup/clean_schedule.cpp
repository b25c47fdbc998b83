/*
 * Decides whether enough whole days have passed for another cleanup, with an interval that cannot
 * fall below the minimum.
 */
#include "cleanup/clean_schedule.h"

#include "cleanup/cleanup_env.h"
#include "cleanup/whole_days.h"

namespace pellorin {

int ClampCleanTime(int days) { return days < kMinimumCleanTimeDays ? kMinimumCleanTimeDays : days; }

int ReadCleanTime(const ISettingsFile& settings, int* read) {
  const int days = settings.ReadInt(kSettingsSection, kCleanTimeKey, kMinimumCleanTimeDays);
  if (read != nullptr) *read = days;
  return ClampCleanTime(days);
}

bool IsCleanupDue(std::int64_t lastCleanTime, std::int64_t now, int cleanTimeDays) {
  // With 10 days, a difference of 9 is not due and 10 is.
  return DaysBetween(lastCleanTime, now) >= cleanTimeDays;
}

}  // namespace pellorin
