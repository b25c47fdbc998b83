#include "platform/file_system.h"

#include "platform/win/win32.h"

#include <shlwapi.h>  // after <windows.h>, which it needs

namespace pellorin {

bool PathExists(const std::u16string& path) {
  // PathFileExistsW would stop at an embedded NUL and answer for a shorter path.
  if (path.empty() || path.find(u'\0') != std::u16string::npos) return false;
  return PathFileExistsW(W(path)) != FALSE;
}

}  // namespace pellorin
