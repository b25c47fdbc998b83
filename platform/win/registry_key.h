// An open registry key, and the careful reading of a text value from one. Windows only.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/text/registry_text.h"
#include "platform/win/win32.h"

namespace pellorin {

// The registry calls the programs make, each bound on its first use (RegistryFunction in
// system_library.h), so that a program that never reads the registry does not load ADVAPI32.
// One that cannot be bound fails with ERROR_PROC_NOT_FOUND.
LSTATUS OpenKey(HKEY root, const wchar_t* path, REGSAM access, HKEY* key);
LSTATUS QueryValue(HKEY key, const wchar_t* name, DWORD* type, BYTE* data, DWORD* size);
LSTATUS SetValue(HKEY key, const wchar_t* name, DWORD type, const BYTE* data, DWORD size);
LSTATUS CloseKey(HKEY key);

struct SRegistryKeyCloser {
  void operator()(HKEY key) const { CloseKey(key); }
};
// An open registry key, closed when it goes; null is the invalid value.
using ScopedRegistryKey = std::unique_ptr<std::remove_pointer_t<HKEY>, SRegistryKeyCloser>;

// RegOpenKeyExW(root, path, 0, access); null when the key cannot be opened so.
ScopedRegistryKey OpenRegistryKey(HKEY root, const char16_t* path, REGSAM access);

// The REG_SZ or REG_EXPAND_SZ text of `name` read into a zeroed buffer of `capacity`
// characters, by the rule of TextFromRegistryValue. A REG_EXPAND_SZ text comes back with its
// references expanded (ExpandEnvironmentStringsW), and must still fit `capacity`; a reference
// to a variable that does not exist makes it UnknownVariable, since the text would then name
// a folder nobody meant.
SRegistryText ReadRegistryText(HKEY key, const char16_t* name, std::size_t capacity);

}  // namespace pellorin
