#include "platform/known_folder.h"

#include "platform/win/win32.h"

#include <shlobj.h>  // after <windows.h>, which it needs

namespace pellorin {

std::optional<std::u16string> LocalAppDataFolder() {
  wchar_t path[MAX_PATH] = {};
  if (SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK) return std::nullopt;
  std::u16string folder(U(path));
  if (folder.empty()) return std::nullopt;
  while (folder.size() > 3 && folder.back() == u'\\') folder.pop_back();
  return folder;
}

}  // namespace pellorin
