#include "platform/settings_file.h"

#include <vector>

#include "platform/win/win32.h"

namespace pellorin {

namespace {

class CProfileSettingsFile final : public ISettingsFile {
 public:
  explicit CProfileSettingsFile(std::u16string path) : path_(std::move(path)) {}

  int ReadInt(const char16_t* section, const char16_t* key, int fallback) const override {
    // The API returns UINT; the bits are the signed value the file holds ("-5" reads as -5).
    return static_cast<int>(GetPrivateProfileIntW(W(section), W(key), fallback, W(path_)));
  }

  std::u16string ReadText(const char16_t* section, const char16_t* key, const char16_t* fallback,
                          std::size_t capacity) const override {
    if (capacity == 0) return {};
    std::vector<wchar_t> buffer(capacity, L'\0');
    GetPrivateProfileStringW(W(section), W(key), W(fallback), buffer.data(), static_cast<DWORD>(capacity),
                             W(path_));
    buffer.back() = L'\0';
    return std::u16string(U(buffer.data()));
  }

 private:
  std::u16string path_;
};

}  // namespace

std::unique_ptr<ISettingsFile> OpenSettingsFile(const std::u16string& path) {
  return std::make_unique<CProfileSettingsFile>(path);
}

}  // namespace pellorin
