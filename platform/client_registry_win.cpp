#include "platform/client_registry.h"

#include <memory>
#include <type_traits>
#include <vector>

#include "platform/registry_text.h"
#include "platform/win32.h"

static_assert(kRegistryTypeText == REG_SZ && kRegistryTypeExpandText == REG_EXPAND_SZ);

namespace {

struct SKeyCloser {
  void operator()(HKEY key) const { RegCloseKey(key); }
};
// An open registry key; null is the invalid value.
using ScopedKey = std::unique_ptr<std::remove_pointer_t<HKEY>, SKeyCloser>;

class CClientKey final : public IClientKey {
 public:
  explicit CClientKey(ScopedKey key) : key_(std::move(key)) {}

  std::uint64_t ReadQword(const char16_t* name) const override {
    unsigned char buffer[8] = {};
    DWORD size = sizeof buffer;
    // A value longer than 8 bytes fails with ERROR_MORE_DATA and leaves the buffer's contents
    // undefined; any failed query must read as "never cleaned", not as stray bytes.
    if (RegQueryValueExW(key_.get(), W(name), nullptr, nullptr, buffer, &size) != ERROR_SUCCESS) return 0;
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = (value << 8) | buffer[i];
    return value;
  }

  void WriteQword(const char16_t* name, std::uint64_t value) override {
    unsigned char buffer[8];
    for (int i = 0; i < 8; ++i) buffer[i] = static_cast<unsigned char>(value >> (8 * i));
    RegSetValueExW(key_.get(), W(name), 0, REG_QWORD, buffer, sizeof buffer);
  }

  std::u16string ReadText(const char16_t* name, std::size_t capacity) const override {
    // The buffer starts zeroed; a value larger than it fails with ERROR_MORE_DATA.
    std::vector<unsigned char> buffer(capacity * sizeof(char16_t), 0);
    DWORD type = REG_NONE;
    DWORD size = static_cast<DWORD>(buffer.size());
    if (RegQueryValueExW(key_.get(), W(name), nullptr, &type, buffer.data(), &size) != ERROR_SUCCESS) return {};
    if (size > buffer.size()) return {};
    return TextFromRegistryValue(type, buffer.data(), size, capacity);
  }

 private:
  ScopedKey key_;
};

class CSystemRegistry final : public IClientRegistry {
 public:
  std::unique_ptr<IClientKey> OpenClientKey() override {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, W(kClientKeyPath), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return nullptr;
    return std::make_unique<CClientKey>(ScopedKey(key));
  }
};

}  // namespace

IClientRegistry& SystemRegistry() {
  static CSystemRegistry registry;
  return registry;
}
