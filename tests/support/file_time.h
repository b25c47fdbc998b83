// Dates a file for a test: its last write time set to a moment given in seconds since
// 1970-01-01 00:00:00 UTC, through the system's own call (SetFileTime on Windows, utimensat
// natively). Not std::filesystem::last_write_time: i686 mingw-w64's libstdc++ carries that
// time through a 32-bit time_t, so a date past January 2038 wraps (2039-06-15 was listed by
// FindFirstFileW as a day in 1903), while the x64 build of the same test passes.
#pragma once

#include <cstdint>
#include <filesystem>

#ifdef _WIN32
#include "platform/win/win32.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace pellorin {

// False when the file cannot be opened or the system refuses the time.
inline bool SetLastWriteTime(const std::filesystem::path& path, std::int64_t unixSeconds) {
#ifdef _WIN32
  // FILETIME counts 100-nanosecond ticks since 1601-01-01 UTC.
  const auto ticks = static_cast<std::uint64_t>((unixSeconds + 11644473600LL) * 10000000LL);
  const FILETIME when{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  const HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool set = SetFileTime(file, nullptr, nullptr, &when) != 0;
  CloseHandle(file);
  return set;
#else
  // The access time stays as it is; the native builds have a 64-bit time_t.
  const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(unixSeconds), 0}};
  return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
#endif
}

}  // namespace pellorin
