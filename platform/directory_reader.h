// Listing one folder, entry by entry, in the order the file system gives.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/clock.h"

namespace pellorin {

inline constexpr std::uint32_t kFileAttributeDirectory = 0x10;  // FILE_ATTRIBUTE_DIRECTORY

struct SDirectoryEntry {
  std::u16string name;          // the long name, cFileName
  std::uint32_t attributes;     // dwFileAttributes
  // ftLastWriteTime through FileTimeToLocalFileTime (the zone's present offset, present
  // daylight-saving state included) and FileTimeToSystemTime; false when either refused it.
  bool hasLocalWriteTime;
  SLocalTime localWriteTime;
  std::uint64_t size = 0;  // nFileSizeHigh and nFileSizeLow, in bytes
};

class IDirectoryReader {
 public:
  virtual ~IDirectoryReader() = default;
  // FindFirstFileW on `pattern`, then FindNextFileW until it fails, then FindClose; `visit`
  // sees every entry, "." and ".." included. False when FindFirstFileW finds nothing.
  virtual bool ForEachEntry(const std::u16string& pattern,
                            const std::function<void(const SDirectoryEntry&)>& visit) const = 0;
};

const IDirectoryReader& SystemDirectoryReader();

}  // namespace pellorin
