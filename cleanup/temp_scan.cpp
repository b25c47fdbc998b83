#include "cleanup/temp_scan.h"

#include <optional>

#include "cleanup/clean_schedule.h"

bool LastWriteSeconds(const SDirectoryEntry& entry, const IClock& clock, std::int64_t* seconds) {
  if (!entry.hasLocalWriteTime) return false;
  if (entry.localWriteTime.year < 1900) {
    *seconds = 0;  // counts as very old
    return true;
  }
  // mktime has no answer for local dates from 1900 to 1970 or beyond 3000; such a file is left
  // alone rather than guessed old.
  return clock.LocalToTime(entry.localWriteTime, seconds);
}

SEntryVerdict ClassifyEntry(const SDirectoryEntry& entry, std::int64_t now, int minAgeDays, const IClock& clock) {
  if (entry.attributes & kFileAttributeDirectory) return {EEntryKind::Subfolder, 0};
  std::int64_t written = 0;
  if (!LastWriteSeconds(entry, clock, &written)) return {EEntryKind::Undated, 0};
  const std::int64_t age = DaysBetween(written, now);
  return {age >= minAgeDays ? EEntryKind::Old : EEntryKind::Young, age};
}

std::u16string ListingPattern(const std::u16string& folder) { return folder + u"\\*.*"; }

bool ListOldFiles(const IDirectoryReader& directory, const IClock& clock, const std::u16string& folder,
                  int minAgeDays, std::vector<std::u16string>& candidates) {
  std::optional<std::int64_t> now;  // read once, when the listing has begun
  return directory.ForEachEntry(ListingPattern(folder), [&](const SDirectoryEntry& entry) {
    if (!now) now = clock.Now();
    if (ClassifyEntry(entry, *now, minAgeDays, clock).kind == EEntryKind::Old) {
      candidates.push_back(folder + u"\\" + entry.name);
    }
  });
}

bool ScanTempFolder(const SCleanupEnv& env, int minAgeDays, std::vector<std::u16string>& candidates) {
  const std::u16string folder = env.settings.ReadText(kSettingsSection, kTempDirKey, u"", kSettingsTextCapacity);
  if (folder.empty()) return false;
  return ListOldFiles(env.directory, env.clock, folder, minAgeDays, candidates);
}
