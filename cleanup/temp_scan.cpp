#include "cleanup/temp_scan.h"

#include <optional>

#include "cleanup/whole_days.h"

namespace pellorin {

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

bool IsStillOld(const SFileStamp& stamp, std::int64_t listedAt, int minAgeDays, const IClock& clock) {
  SDirectoryEntry entry{};
  entry.attributes = stamp.attributes;
  entry.hasLocalWriteTime = stamp.hasLocalWriteTime;
  entry.localWriteTime = stamp.localWriteTime;
  return ClassifyEntry(entry, listedAt, minAgeDays, clock).kind == EEntryKind::Old;
}

std::u16string ListingPattern(const std::u16string& folder) { return folder + u"\\*.*"; }

bool ListFolderEntries(const IDirectoryReader& directory, const IClock& clock, const std::u16string& folder,
                       int minAgeDays, std::vector<SListedEntry>& entries, std::int64_t* listedAt) {
  std::optional<std::int64_t> now;  // read once, when the listing has begun
  const bool listed = directory.ForEachEntry(ListingPattern(folder), [&](const SDirectoryEntry& entry) {
    if (!now) now = clock.Now();
    if (entry.name == u"." || entry.name == u"..") return;
    std::u16string path;
    path.reserve(folder.size() + 1 + entry.name.size());
    path.append(folder).append(1, u'\\').append(entry.name);
    entries.push_back({entry.name, std::move(path), ClassifyEntry(entry, *now, minAgeDays, clock), entry.size});
  });
  if (listedAt != nullptr && now) *listedAt = *now;
  return listed;
}

bool ScanTempFolder(const SCleanupEnv& env, const std::u16string& tempDir, int minAgeDays,
                    std::vector<SListedEntry>& entries, std::int64_t* listedAt) {
  if (tempDir.empty()) return false;
  return ListFolderEntries(env.directory, env.clock, tempDir, minAgeDays, entries, listedAt);
}

}  // namespace pellorin
