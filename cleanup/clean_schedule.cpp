#include "cleanup/clean_schedule.h"

#include "cleanup/temp_cleaner.h"

int ReadCleanTime(const ISettingsFile& settings) {
  const int days = settings.ReadInt(kSettingsSection, kCleanTimeKey, kMinimumCleanTimeDays);
  return days < kMinimumCleanTimeDays ? kMinimumCleanTimeDays : days;
}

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
