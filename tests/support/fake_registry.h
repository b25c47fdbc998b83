// An in-memory stand-in for the client's registry key, for tests of code that takes an
// IClientRegistry. Texts follow the real rule: one that does not fit the caller's capacity
// (NUL included) is TooLong; `unusable` makes a value read as some other failure. It counts what was asked of it, so a test can tell that a
// decision left the registry alone.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/client_registry.h"

namespace pellorin {

class CFakeRegistry final : public IClientRegistry {
 public:
  bool keyExists = true;
  std::map<std::u16string, std::u16string> texts;
  std::map<std::u16string, ERegistryTextState> unusable;  // values that are there but cannot be used
  std::map<std::u16string, std::uint64_t> qwords;
  int openKeys = 0;  // keys handed out and not yet closed
  int opens = 0, reads = 0, writes = 0;  // opening attempts, qword reads and writes
  std::size_t lastTextCapacity = 0;

  std::unique_ptr<IClientKey> OpenClientKey() override {
    ++opens;
    if (!keyExists) return nullptr;
    return std::make_unique<CKey>(*this);
  }

 private:
  class CKey final : public IClientKey {
   public:
    explicit CKey(CFakeRegistry& owner) : owner_(owner) { ++owner_.openKeys; }
    ~CKey() override { --owner_.openKeys; }
    std::uint64_t ReadQword(const char16_t* name) const override {
      ++owner_.reads;
      const auto it = owner_.qwords.find(name);
      return it == owner_.qwords.end() ? 0 : it->second;
    }
    void WriteQword(const char16_t* name, std::uint64_t value) override {
      ++owner_.writes;
      owner_.qwords[name] = value;
    }
    SRegistryText ReadText(const char16_t* name, std::size_t capacity) const override {
      owner_.lastTextCapacity = capacity;
      if (const auto bad = owner_.unusable.find(name); bad != owner_.unusable.end()) return {bad->second, {}};
      const auto it = owner_.texts.find(name);
      if (it == owner_.texts.end()) return {};
      if (it->second.size() + 1 > capacity) return {ERegistryTextState::TooLong, {}};
      return {ERegistryTextState::Read, it->second.substr(0, it->second.find(u'\0'))};
    }

   private:
    CFakeRegistry& owner_;
  };
};

}  // namespace pellorin
