#include "platform/file_system.h"

#include "platform/win/file_handle.h"
#include "platform/win/system_library.h"
#include "platform/win/win32.h"

#include <shlwapi.h>  // after <windows.h>, which it needs

namespace pellorin {

bool PathExists(const std::u16string& path) {
  // PathFileExistsW would stop at an embedded NUL and answer for a shorter path.
  if (path.empty() || path.find(u'\0') != std::u16string::npos) return false;
  // Bound on first use: SHLWAPI brings USER32 and GDI32 with it, which the cleanup pass, which
  // shares this file, does not load.
  static const auto exists = SystemFunction<decltype(PathFileExistsW)>(L"shlwapi.dll", "PathFileExistsW");
  return exists != nullptr && exists(W(path)) != FALSE;
}

bool IsNotThereError(std::uint32_t systemError) {
  return systemError == ERROR_FILE_NOT_FOUND || systemError == ERROR_PATH_NOT_FOUND;
}

SPathProbe ProbePath(const std::u16string& path) {
  if (path.empty() || path.find(u'\0') != std::u16string::npos) return {EPathPresence::Unknown, ERROR_INVALID_NAME};
  if (path.size() >= kMaxPathChars) return {EPathPresence::Unknown, ERROR_FILENAME_EXCED_RANGE};
  if (GetFileAttributesW(W(path)) != INVALID_FILE_ATTRIBUTES) return {EPathPresence::Present, 0};
  const DWORD error = GetLastError();
  return {IsNotThereError(error) ? EPathPresence::Missing : EPathPresence::Unknown, error};
}

bool IsFolder(const std::u16string& path) {
  if (path.empty() || path.find(u'\0') != std::u16string::npos) return false;
  const DWORD attributes = GetFileAttributesW(W(path));
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool MakeFolders(const std::u16string& folder) {
  if (folder.empty() || folder.find(u'\0') != std::u16string::npos) return false;
  // Almost always there already: one question instead of a failed creation per folder on the way.
  if (IsFolder(folder)) return true;
  // Every prefix that ends before a separator, past the root ("D:\", "\\server\share\").
  for (std::size_t i = folder.find_first_of(u"\\/", 1); i != std::u16string::npos;
       i = folder.find_first_of(u"\\/", i + 1)) {
    const std::u16string part = folder.substr(0, i);
    if (part.empty() || part.back() == u':' || part.back() == u'\\' || part.back() == u'/') continue;
    CreateDirectoryW(W(part), nullptr);
  }
  CreateDirectoryW(W(folder), nullptr);
  return IsFolder(folder);
}

namespace {

struct SFileIdentity {
  DWORD volume = 0, high = 0, low = 0;
};

bool IdentityOf(const std::u16string& path, SFileIdentity* id) {
  // No access right is needed to ask who a file is; any sharing is allowed, so a file held by
  // someone else can still be told.
  const ScopedFileHandle file = AdoptFileHandle(CreateFileW(W(path), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!file || !GetFileInformationByHandle(file.get(), &info)) return false;
  *id = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
  return true;
}

}  // namespace

bool SameFile(const std::u16string& a, const std::u16string& b) {
  SFileIdentity x, y;
  return IdentityOf(a, &x) && IdentityOf(b, &y) && x.volume == y.volume && x.high == y.high && x.low == y.low;
}

}  // namespace pellorin
