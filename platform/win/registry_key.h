// An open registry key, and the careful reading of a text value from one. Windows only.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/win/win32.h"

namespace pellorin {

struct SRegistryKeyCloser {
  void operator()(HKEY key) const { RegCloseKey(key); }
};
// An open registry key, closed when it goes; null is the invalid value.
using ScopedRegistryKey = std::unique_ptr<std::remove_pointer_t<HKEY>, SRegistryKeyCloser>;

// RegOpenKeyExW(root, path, 0, access); null when the key cannot be opened so.
ScopedRegistryKey OpenRegistryKey(HKEY root, const char16_t* path, REGSAM access);

// The REG_SZ or REG_EXPAND_SZ text of `name` (as stored, not expanded) read into a zeroed
// buffer of `capacity` characters, by the rule of TextFromRegistryValue: empty when the value is
// missing, of another type, too large, of odd size or not NUL-terminated.
std::u16string ReadRegistryText(HKEY key, const char16_t* name, std::size_t capacity);

}  // namespace pellorin
