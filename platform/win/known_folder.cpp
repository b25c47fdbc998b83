#include "platform/known_folder.h"

#include "platform/file_system.h"
#include "platform/win/system_library.h"
#include "platform/win/win32.h"

#include <shlobj.h>  // after <windows.h>, which it needs

namespace pellorin {

namespace {

// "D:\..." or "\\server\share...": a path that names the same folder from any current folder.
bool IsAbsolute(const std::u16string& path) {
  if (path.size() < 3) return false;
  const char16_t letter = path[0] | 0x20;
  return (letter >= u'a' && letter <= u'z' && path[1] == u':' && path[2] == u'\\') ||
         (path[0] == u'\\' && path[1] == u'\\' && path[2] != u'\\');
}

// What the system sets LOCALAPPDATA to at logon, when it names a folder that is there.
std::optional<std::u16string> FolderFromEnvironment() {
  std::u16string value(32768, u'\0');
  const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", W(value.data()), static_cast<DWORD>(value.size()));
  if (length == 0 || length >= value.size()) return std::nullopt;
  value.resize(length);
  if (!IsAbsolute(value) || !IsFolder(value)) return std::nullopt;
  return value;
}

std::optional<std::u16string> FolderFromShell() {
  static const auto get = SystemFunction<decltype(SHGetFolderPathW)>(L"shell32.dll", "SHGetFolderPathW");
  wchar_t path[MAX_PATH] = {};
  if (get == nullptr || get(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK) return std::nullopt;
  return std::u16string(U(path));
}

}  // namespace

std::optional<std::u16string> LocalAppDataFolder() {
  // Asking the shell loads SHELL32, and USER32 and GDI32 with it: most of what a pass that
  // does nothing would cost. The variable names the same folder; the shell answers only where
  // it is missing, or names no folder that is there.
  std::optional<std::u16string> folder = FolderFromEnvironment();
  if (!folder) folder = FolderFromShell();
  if (!folder || folder->empty()) return std::nullopt;
  while (folder->size() > 3 && folder->back() == u'\\') folder->pop_back();
  return folder;
}

}  // namespace pellorin
