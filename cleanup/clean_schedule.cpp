#include "cleanup/clean_schedule.h"

#include "cleanup/temp_cleaner.h"

int ReadCleanTime(const ISettingsFile& settings) {
  const int days = settings.ReadInt(kSettingsSection, kCleanTimeKey, kMinimumCleanTimeDays);
  return days < kMinimumCleanTimeDays ? kMinimumCleanTimeDays : days;
}

std::int64_t DaysBetween(std::int64_t then, std::int64_t now) {
  // A damaged LastCleanTime can sit anywhere in the 64-bit range; the difference must not wrap
  // and turn a far past into a future.
  const __int128 seconds = static_cast<__int128>(now) - then;
  return static_cast<std::int64_t>(seconds / 86400);
}

bool IsCleanupDue(std::int64_t lastCleanTime, std::int64_t now, int cleanTimeDays) {
  return DaysBetween(lastCleanTime, now) >= cleanTimeDays;
}

void RunCleanupIfDue(const SCleanupEnv& env, int cleanTimeDays) {
  const std::unique_ptr<IClientKey> key = env.registry.OpenClientKey();
  if (!key) return;
  const auto last = static_cast<std::int64_t>(key->ReadQword(kLastCleanTimeValue));
  // Taken before the cleanup: the next interval starts when this one was decided.
  const std::int64_t now = env.clock.Now();
  if (!IsCleanupDue(last, now, cleanTimeDays)) return;
  CleanTempFolder(env, cleanTimeDays);
  key->WriteQword(kLastCleanTimeValue, static_cast<std::uint64_t>(now));
}
