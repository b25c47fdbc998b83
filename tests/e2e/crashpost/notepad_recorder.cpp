// Stands in for Notepad in the end-to-end run (installed over the private prefix's notepad.exe):
// records the command line it was started with, as UTF-16, in the file that
// PELLORIN_NOTEPAD_RECORD names, and ends. The record is written beside its place and then
// renamed, so the test never reads it half written.
#include "platform/win/win32.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  wchar_t path[MAX_PATH] = {};
  const DWORD n = GetEnvironmentVariableW(L"PELLORIN_NOTEPAD_RECORD", path, MAX_PATH);
  if (n == 0 || n + 5 >= MAX_PATH) return 1;
  wchar_t part[MAX_PATH] = {};
  lstrcpyW(part, path);
  lstrcatW(part, L".part");
  const wchar_t* line = GetCommandLineW();
  HANDLE file = CreateFileW(part, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(file, line, static_cast<DWORD>(lstrlenW(line) * sizeof(wchar_t)), &written, nullptr);
  CloseHandle(file);
  return MoveFileExW(part, path, MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
