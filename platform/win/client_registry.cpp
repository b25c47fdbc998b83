#include "platform/client_registry.h"

#include <memory>

#include "platform/win/registry_key.h"
#include "platform/win/win32.h"

namespace pellorin {

namespace {

class CClientKey final : public IClientKey {
 public:
  explicit CClientKey(ScopedRegistryKey key) : key_(std::move(key)) {}

  std::uint64_t ReadQword(const char16_t* name) const override {
    unsigned char buffer[8] = {};
    DWORD size = sizeof buffer;
    // A value longer than 8 bytes fails with ERROR_MORE_DATA and leaves the buffer's contents
    // undefined; any failed query must read as "never cleaned", not as stray bytes.
    if (QueryValue(key_.get(), W(name), nullptr, buffer, &size) != ERROR_SUCCESS) return 0;
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = (value << 8) | buffer[i];
    return value;
  }

  void WriteQword(const char16_t* name, std::uint64_t value) override {
    unsigned char buffer[8];
    for (int i = 0; i < 8; ++i) buffer[i] = static_cast<unsigned char>(value >> (8 * i));
    SetValue(key_.get(), W(name), REG_QWORD, buffer, sizeof buffer);
  }

  SRegistryText ReadText(const char16_t* name, std::size_t capacity) const override {
    return ReadRegistryText(key_.get(), name, capacity);
  }

 private:
  ScopedRegistryKey key_;
};

class CSystemRegistry final : public IClientRegistry {
 public:
  std::unique_ptr<IClientKey> OpenClientKey() override {
    ScopedRegistryKey key = OpenRegistryKey(HKEY_CURRENT_USER, kClientKeyPath, KEY_ALL_ACCESS);
    if (!key) return nullptr;
    return std::make_unique<CClientKey>(std::move(key));
  }
};

}  // namespace

IClientRegistry& SystemRegistry() {
  static CSystemRegistry registry;
  return registry;
}

}  // namespace pellorin
