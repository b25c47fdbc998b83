#include "platform/win/registry_key.h"

#include <vector>

#include "platform/text/registry_text.h"

namespace pellorin {

static_assert(kRegistryTypeText == REG_SZ && kRegistryTypeExpandText == REG_EXPAND_SZ);

ScopedRegistryKey OpenRegistryKey(HKEY root, const char16_t* path, REGSAM access) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, W(path), 0, access, &key) != ERROR_SUCCESS) return nullptr;
  return ScopedRegistryKey(key);
}

std::u16string ReadRegistryText(HKEY key, const char16_t* name, std::size_t capacity) {
  if (capacity == 0) return {};
  // The buffer starts zeroed; a value larger than it fails with ERROR_MORE_DATA, and then
  // `size` is the size wanted, not what the buffer holds: none of it may count.
  std::vector<unsigned char> buffer(capacity * sizeof(char16_t), 0);
  DWORD type = REG_NONE;
  DWORD size = static_cast<DWORD>(buffer.size());
  if (RegQueryValueExW(key, W(name), nullptr, &type, buffer.data(), &size) != ERROR_SUCCESS) return {};
  if (size > buffer.size()) return {};
  return TextFromRegistryValue(type, buffer.data(), size, capacity);
}

}  // namespace pellorin
