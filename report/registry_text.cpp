#include "report/registry_text.h"

#include <algorithm>

void ReadRegistryText(HKEY key, const wchar_t* name, wchar_t* buffer, DWORD capacity) {
  if (buffer == nullptr || capacity == 0) return;
  DWORD type = 0;
  DWORD bytes = capacity * sizeof(wchar_t);
  const LSTATUS status = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &bytes);
  // On ERROR_MORE_DATA `bytes` is the size wanted, not what the buffer holds.
  const bool read = status == ERROR_SUCCESS && bytes <= capacity * sizeof(wchar_t);
  const bool isText = type == REG_SZ || type == REG_EXPAND_SZ;
  const bool terminated =
      read && (bytes == 0 || (bytes % sizeof(wchar_t) == 0 && buffer[bytes / sizeof(wchar_t) - 1] == L'\0'));
  // A failed or refused read may have left part of the data behind: none of it may count.
  if (!read || !isText || !terminated) {
    std::fill(buffer, buffer + capacity, L'\0');
  } else if (bytes == 0) {
    buffer[0] = L'\0';
  }
}
