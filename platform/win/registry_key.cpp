#include "platform/win/registry_key.h"

#include <vector>

#include "platform/win/system_library.h"

namespace pellorin {

static_assert(kRegistryTypeText == REG_SZ && kRegistryTypeExpandText == REG_EXPAND_SZ);

namespace {

bool IsEnvironmentVariable(const std::u16string& name) {
  // The size wanted, NUL included, is at least 1 for any variable, even an empty one.
  return GetEnvironmentVariableW(W(name), nullptr, 0) != 0;
}

void ExpandReferences(SRegistryText& value, std::size_t capacity) {
  // The system leaves an unknown %name% in place, which would read as a folder of that name.
  if (!AllReferencesKnown(value.text, IsEnvironmentVariable)) {
    value = {ERegistryTextState::UnknownVariable, {}, true};
    return;
  }
  std::vector<wchar_t> expanded(capacity, L'\0');
  // The count it gives includes the NUL; above the buffer's size it is what would be needed.
  const DWORD needed = ExpandEnvironmentStringsW(W(value.text), expanded.data(), static_cast<DWORD>(capacity));
  if (needed == 0) {
    value = {ERegistryTextState::QueryFailed, {}, true};
  } else if (needed > capacity) {
    value = {ERegistryTextState::TooLong, {}, true};
  } else {
    value.text = U(expanded.data());
  }
}

}  // namespace

LSTATUS OpenKey(HKEY root, const wchar_t* path, REGSAM access, HKEY* key) {
  static const auto open = RegistryFunction<decltype(RegOpenKeyExW)>("RegOpenKeyExW");
  return open != nullptr ? open(root, path, 0, access, key) : ERROR_PROC_NOT_FOUND;
}

LSTATUS QueryValue(HKEY key, const wchar_t* name, DWORD* type, BYTE* data, DWORD* size) {
  static const auto query = RegistryFunction<decltype(RegQueryValueExW)>("RegQueryValueExW");
  return query != nullptr ? query(key, name, nullptr, type, data, size) : ERROR_PROC_NOT_FOUND;
}

LSTATUS SetValue(HKEY key, const wchar_t* name, DWORD type, const BYTE* data, DWORD size) {
  static const auto set = RegistryFunction<decltype(RegSetValueExW)>("RegSetValueExW");
  return set != nullptr ? set(key, name, 0, type, data, size) : ERROR_PROC_NOT_FOUND;
}

LSTATUS CloseKey(HKEY key) {
  static const auto close = RegistryFunction<decltype(RegCloseKey)>("RegCloseKey");
  return close != nullptr ? close(key) : ERROR_PROC_NOT_FOUND;
}

ScopedRegistryKey OpenRegistryKey(HKEY root, const char16_t* path, REGSAM access) {
  HKEY key = nullptr;
  if (OpenKey(root, W(path), access, &key) != ERROR_SUCCESS) return nullptr;
  return ScopedRegistryKey(key);
}

SRegistryText ReadRegistryText(HKEY key, const char16_t* name, std::size_t capacity) {
  SRegistryText value;
  if (capacity == 0) {
    value.state = ERegistryTextState::TooLong;
    return value;
  }
  // The buffer starts zeroed; a value larger than it fails with ERROR_MORE_DATA, and then
  // `size` is the size wanted, not what the buffer holds: none of it may count.
  std::vector<unsigned char> buffer(capacity * sizeof(char16_t), 0);
  DWORD type = REG_NONE;
  DWORD size = static_cast<DWORD>(buffer.size());
  const LSTATUS status = QueryValue(key, W(name), &type, buffer.data(), &size);
  if (status == ERROR_FILE_NOT_FOUND) return value;  // Missing
  const bool text = type == REG_SZ || type == REG_EXPAND_SZ;
  if (status == ERROR_MORE_DATA || (status == ERROR_SUCCESS && size > buffer.size())) {
    value.state = text ? ERegistryTextState::TooLong : ERegistryTextState::OtherType;
    return value;
  }
  if (status != ERROR_SUCCESS) {
    value.state = ERegistryTextState::QueryFailed;
    return value;
  }
  value = TextFromRegistryValue(type, buffer.data(), size, capacity);
  if (value.state == ERegistryTextState::Read && value.expandable) ExpandReferences(value, capacity);
  return value;
}

}  // namespace pellorin
