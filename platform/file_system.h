// File-system questions that more than one subsystem asks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pellorin {

// The longest path the system's calls take: 260 characters including the terminating NUL.
inline constexpr std::size_t kMaxPathChars = 260;

// PathFileExistsW: true for an existing file or folder; false for an empty path.
bool PathExists(const std::u16string& path);

// True for the system's errors that say nothing is there: no such file, or no such folder on
// the way (ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND; ENOENT, ENOTDIR natively). Every other
// error means something may be there that the system would not show: "cannot tell".
bool IsNotThereError(std::uint32_t systemError);

enum class EPathPresence {
  Present,
  Missing,  // the system says nothing is there: no such file, or no such folder on the way
  Unknown,  // it would not say: access denied, a network error, a name it cannot take
};
struct SPathProbe {
  EPathPresence presence = EPathPresence::Unknown;
  std::uint32_t systemError = 0;  // why, when not Present (GetLastError, or errno natively)
};
// Asks for the attributes of `path` (GetFileAttributesW) and tells "not there" apart from
// "cannot tell". An empty path, an embedded NUL or 260 characters and more are Unknown: they
// name no path the system could answer for.
SPathProbe ProbePath(const std::u16string& path);

// True when `path` names a folder that is there (GetFileAttributesW).
bool IsFolder(const std::u16string& path);

// Makes `folder` and every missing folder on its way (CreateDirectoryW, one name at a time);
// true when it is there as a folder afterwards.
bool MakeFolders(const std::u16string& folder);
// True when both paths name one and the same existing file, however each is written (the
// volume and file index of each, or device and inode natively).
bool SameFile(const std::u16string& a, const std::u16string& b);

}  // namespace pellorin
