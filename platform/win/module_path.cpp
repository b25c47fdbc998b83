#include "platform/module_path.h"

#include "platform/win/win32.h"

namespace pellorin {

std::u16string ProgramFilePath(bool* cut) {
  wchar_t buffer[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
  if (cut != nullptr) *cut = length >= MAX_PATH;
  if (length == 0) return {};
  // Older systems leave a cut path without its NUL.
  buffer[MAX_PATH - 1] = L'\0';
  return std::u16string(U(buffer));
}

}  // namespace pellorin
