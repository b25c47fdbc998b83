#include "platform/win/system_library.h"

#include <string>

namespace pellorin {

FARPROC SystemLibraryFunction(const wchar_t* dll, const char* function) {
  wchar_t folder[MAX_PATH];
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  const std::wstring path = std::wstring(folder, length) + L"\\" + dll;
  // Loading it again only counts up the loaded module's references: callers bind once.
  const HMODULE module = LoadLibraryW(path.c_str());
  return module != nullptr ? GetProcAddress(module, function) : nullptr;
}

FARPROC RegistryLibraryFunction(const char* function) {
  const HMODULE base = GetModuleHandleW(L"kernelbase.dll");
  const FARPROC found = base != nullptr ? GetProcAddress(base, function) : nullptr;
  return found != nullptr ? found : SystemLibraryFunction(L"advapi32.dll", function);
}

}  // namespace pellorin
