#include "platform/file_system.h"

#include "platform/win/win32.h"

#include <shlwapi.h>  // after <windows.h>, which it needs

namespace pellorin {

bool PathExists(const std::u16string& path) {
  // PathFileExistsW would stop at an embedded NUL and answer for a shorter path.
  if (path.empty() || path.find(u'\0') != std::u16string::npos) return false;
  return PathFileExistsW(W(path)) != FALSE;
}

SPathProbe ProbePath(const std::u16string& path) {
  if (path.empty() || path.find(u'\0') != std::u16string::npos) return {EPathPresence::Unknown, ERROR_INVALID_NAME};
  if (path.size() >= kMaxPathChars) return {EPathPresence::Unknown, ERROR_FILENAME_EXCED_RANGE};
  if (GetFileAttributesW(W(path)) != INVALID_FILE_ATTRIBUTES) return {EPathPresence::Present, 0};
  const DWORD error = GetLastError();
  const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  return {missing ? EPathPresence::Missing : EPathPresence::Unknown, error};
}

}  // namespace pellorin
