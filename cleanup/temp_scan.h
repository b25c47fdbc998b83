// The entries of the temporary folder and their ages; the old files are the deletion candidates.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cleanup/cleanup_env.h"

namespace pellorin {

enum class EEntryKind {
  Subfolder,  // any entry with the directory bit: never looked into
  Undated,    // a last-write time that neither the system nor the C library could convert
  Young,      // younger than the minimum age, or written in the future
  Old,        // a candidate
};

struct SEntryVerdict {
  EEntryKind kind;
  std::int64_t ageDays;  // meaningful for Young and Old
};

struct SListedEntry {
  std::u16string name;  // as listed
  std::u16string path;  // folder + "\" + name, the candidate path
  SEntryVerdict verdict;
  std::uint64_t size = 0;  // as listed
};

// The entry's last write in seconds since 1970 as the age rule counts it: the local calendar
// time put back through the C library's local-time conversion, and 0 for years before 1900.
// False when the time cannot be converted at all.
bool LastWriteSeconds(const SDirectoryEntry& entry, const IClock& clock, std::int64_t* seconds);
// What an entry of the folder is to the cleanup: a subfolder (never looked into), undated (its
// last write cannot be converted: left alone), young, or old (at least `minAgeDays` whole days
// before `now`; a last write before 1900 counts as very old).
SEntryVerdict ClassifyEntry(const SDirectoryEntry& entry, std::int64_t now, int minAgeDays, const IClock& clock);
// The same rule for what an open file says of itself now: true when it is a file, not a
// folder, and still at least `minAgeDays` old as counted from `listedAt`, the "now" of the
// listing that judged it. A file written again since then is no longer the one judged.
bool IsStillOld(const SFileStamp& stamp, std::int64_t listedAt, int minAgeDays, const IClock& clock);

// Appends every entry of `folder` in listing order ("." and ".." left out: they are the folder
// itself and its parent), each with its verdict; "now" is read once, when the listing has
// begun, and handed back in *listedAt. False when the folder cannot be listed.
bool ListFolderEntries(const IDirectoryReader& directory, const IClock& clock, const std::u16string& folder,
                       int minAgeDays, std::vector<SListedEntry>& entries, std::int64_t* listedAt = nullptr);
// ListFolderEntries on the temporary folder; false when it is empty or cannot be listed.
bool ScanTempFolder(const SCleanupEnv& env, const std::u16string& tempDir, int minAgeDays,
                    std::vector<SListedEntry>& entries, std::int64_t* listedAt = nullptr);
// The pattern that lists every entry of `folder`.
std::u16string ListingPattern(const std::u16string& folder);

}  // namespace pellorin
