// The client's per-user registry key, Software\Trumvale\Pellorin under HKEY_CURRENT_USER.
// Purgelet never creates it; it only reads values and writes LastCleanTime.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/text/registry_text.h"

namespace pellorin {

inline constexpr const char16_t* kClientKeyPath = u"Software\\Trumvale\\Pellorin";

class IClientKey {
 public:
  virtual ~IClientKey() = default;  // closes the key
  // RegQueryValueExW into an 8-byte buffer that starts at zero, size 8. The stored type is not
  // checked: a missing value reads 0, a 4-byte value fills the low half. A failed query (also a
  // value longer than 8 bytes, whose buffer contents Windows leaves undefined) reads 0.
  virtual std::uint64_t ReadQword(const char16_t* name) const = 0;
  // RegSetValueExW, REG_QWORD, 8 bytes little-endian. The result is not examined.
  virtual void WriteQword(const char16_t* name, std::uint64_t value) = 0;
  // A REG_SZ or REG_EXPAND_SZ text that fits a buffer of `capacity` characters including its
  // terminating NUL, with an even byte count ending in NUL; a REG_EXPAND_SZ one expanded, and
  // still fitting. Anything else says why it could not be used.
  virtual SRegistryText ReadText(const char16_t* name, std::size_t capacity) const = 0;
};

class IClientRegistry {
 public:
  virtual ~IClientRegistry() = default;
  // RegOpenKeyExW(HKEY_CURRENT_USER, kClientKeyPath, 0, KEY_ALL_ACCESS); null on failure.
  virtual std::unique_ptr<IClientKey> OpenClientKey() = 0;
};

// The machine's registry on Windows; natively an empty registry (the key does not exist).
IClientRegistry& SystemRegistry();

}  // namespace pellorin
