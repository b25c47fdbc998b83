// purgelet-floor: the least a Purgelet pass over the timing folder of time_purgelet_pass.sh
// can cost, to measure whole passes against. It lists the folder once and makes, for each file
// the timing pass deletes, exactly the system calls the pass makes for it, and nothing else:
// no settings, registry, task list, decision or record.
//
//   purgelet-floor handle FOLDER    CreateFileW (DELETE | FILE_READ_ATTRIBUTES, the link as
//                                   itself), GetFileInformationByHandleEx(FileBasicInfo),
//                                   SetFileInformationByHandle(FileDispositionInfo), CloseHandle:
//                                   the deletion through the handle that judged the file
//   purgelet-floor by-name FOLDER   DeleteFileW on the path
//
// The timing pass deletes the odd-numbered files ("file-<n>.bin", n odd): a task names each
// even-numbered one. A windowless program like Purgelet.exe, so that both pay the same start.
// Exit code 0, or 1 when the folder cannot be listed, 2 for wrong arguments.
#include <cstdlib>
#include <cwchar>
#include <string>

#include "platform/win/win32.h"

namespace {

// "file-00013.bin": the digit before ".bin" is odd.
bool IsDeletedByTheTimingPass(const wchar_t* name) {
  const std::size_t length = std::wcslen(name);
  if (length < 5 || std::wcscmp(name + length - 4, L".bin") != 0) return false;
  const wchar_t last = name[length - 5];
  return last >= L'0' && last <= L'9' && (last - L'0') % 2 == 1;
}

bool DeleteThroughHandle(const wchar_t* path) {
  const HANDLE file =
      CreateFileW(path, DELETE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  FILE_BASIC_INFO info{};
  FILE_DISPOSITION_INFO dispose{TRUE};
  const bool done = GetFileInformationByHandleEx(file, FileBasicInfo, &info, sizeof info) &&
                    SetFileInformationByHandle(file, FileDispositionInfo, &dispose, sizeof dispose);
  CloseHandle(file);
  return done;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  if (__argc != 3) return 2;
  const std::wstring mode = __wargv[1];
  const bool byHandle = mode == L"handle";
  if (!byHandle && mode != L"by-name") return 2;
  std::wstring path = __wargv[2];
  path += L'\\';
  const std::size_t folderLength = path.size();
  path.reserve(folderLength + MAX_PATH);

  WIN32_FIND_DATAW data{};
  const HANDLE find = FindFirstFileW((path + L"*.*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return 1;
  do {
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !IsDeletedByTheTimingPass(data.cFileName)) continue;
    path.resize(folderLength);
    path += data.cFileName;
    if (byHandle) {
      DeleteThroughHandle(path.c_str());
    } else {
      DeleteFileW(path.c_str());
    }
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return 0;
}
