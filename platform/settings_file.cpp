#include "platform/settings_file.h"

namespace pellorin {

namespace {

class CNoSettingsFile final : public ISettingsFile {
 public:
  int ReadInt(const char16_t*, const char16_t*, int fallback) const override { return fallback; }
  std::u16string ReadText(const char16_t*, const char16_t*, const char16_t* fallback,
                          std::size_t capacity) const override {
    std::u16string text(fallback);
    if (capacity == 0) return {};
    if (text.size() > capacity - 1) text.resize(capacity - 1);
    return text;
  }
  bool Located() const override { return false; }
};

}  // namespace

std::unique_ptr<ISettingsFile> NoSettingsFile() { return std::make_unique<CNoSettingsFile>(); }

}  // namespace pellorin
