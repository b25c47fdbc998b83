#include <cstdint>
#include <fstream>
#include <iterator>
#include <string_view>

#include "platform/text/ascii_case.h"
#include "platform/code_page.h"
#include "platform/posix/native_text.h"
#include "platform/settings_file.h"

namespace pellorin {

// A reader of the same files with the same rules as the Windows profile functions, so that the
// cleanup decision and purgelet-inspect run natively on a copy of a client's settings.
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f'; }

std::u16string_view Trim(std::u16string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The file as UTF-16: a UTF-16LE byte-order mark selects UTF-16 and a UTF-8 one UTF-8; a file
// without either is in the ANSI code page, as the profile functions read it.
std::u16string ReadWholeFile(const std::u16string& path) {
  std::ifstream in(ToHostPath(path), std::ios::binary);
  if (!in) return {};
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE) {
    std::u16string text;
    text.reserve(bytes.size() / 2);
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
      text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                           (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    }
    return text;
  }
  const std::string_view view(bytes);
  if (view.size() >= 3 && view.substr(0, 3) == "\xEF\xBB\xBF") return Utf8ToUtf16(view.substr(3));
  return AnsiBytesToWide(view);
}

// The value of the first `key` in the first section named `section`, blanks trimmed, quotes
// kept; false when there is none.
bool FindValue(std::u16string_view text, std::u16string_view section, std::u16string_view key, std::u16string* value) {
  bool inSection = false;
  bool sectionSeen = false;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t end = text.find(u'\n', pos);
    if (end == std::u16string_view::npos) end = text.size();
    const std::u16string_view line = Trim(text.substr(pos, end - pos));
    pos = end + 1;
    if (!line.empty() && line.front() == u'[') {
      if (sectionSeen && inSection) return false;  // only the first section of that name counts
      const std::size_t close = line.find(u']');
      const std::u16string_view name = Trim(line.substr(1, close == std::u16string_view::npos ? line.npos : close - 1));
      inSection = EqualsIgnoringAsciiCase(name, section);
      sectionSeen = sectionSeen || inSection;
      continue;
    }
    if (!inSection) continue;
    const std::size_t eq = line.find(u'=');
    const std::u16string_view name = Trim(line.substr(0, eq));
    if (!EqualsIgnoringAsciiCase(name, key)) continue;
    *value = std::u16string(eq == std::u16string_view::npos ? std::u16string_view() : Trim(line.substr(eq + 1)));
    return true;
  }
  return false;
}

bool IsQuoted(std::u16string_view value) {
  return value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front();
}

// The profile functions' copy of a value into a buffer of `capacity` characters: a quoted
// value loses its quotes, but one whose closing quote just fails to fit loses its last
// character with it; a longer value fills the buffer.
std::u16string CopyIntoBuffer(std::u16string_view value, std::size_t capacity) {
  const bool quoted = IsQuoted(value);
  if (quoted) value.remove_prefix(1);  // the closing quote is still there
  std::u16string out(value.substr(0, capacity - 1));
  if (quoted && capacity >= value.size() && !out.empty()) out.pop_back();
  return out;
}

class CPortableSettingsFile final : public ISettingsFile {
 public:
  explicit CPortableSettingsFile(const std::u16string& path) : text_(ReadWholeFile(path)) {}

  int ReadInt(const char16_t* section, const char16_t* key, int fallback) const override {
    std::u16string value;
    if (!FindValue(text_, section, key, &value)) return fallback;
    std::u16string_view v = value;
    if (IsQuoted(v)) v = Trim(v.substr(1, v.size() - 2));
    if (v.empty()) return fallback;
    // A sign, then decimal digits; the first other character ends the number.
    std::size_t i = 0;
    bool negative = false;
    if (v[i] == u'-' || v[i] == u'+') negative = v[i++] == u'-';
    std::uint32_t number = 0;
    for (; i < v.size() && v[i] >= u'0' && v[i] <= u'9'; ++i) {
      number = number * 10u + static_cast<std::uint32_t>(v[i] - u'0');  // wraps like the 32-bit original
    }
    if (negative) number = 0u - number;
    return static_cast<int>(number);
  }

  std::u16string ReadText(const char16_t* section, const char16_t* key, const char16_t* fallback,
                          std::size_t capacity) const override {
    if (capacity == 0) return {};
    std::u16string value;
    if (!FindValue(text_, section, key, &value)) {
      value = std::u16string(Trim(fallback ? fallback : u""));
      if (value.size() > capacity - 1) value.resize(capacity - 1);
      return value.substr(0, value.find(u'\0'));
    }
    value = CopyIntoBuffer(value, capacity);
    return value.substr(0, value.find(u'\0'));
  }

 private:
  std::u16string text_;
};

}  // namespace

std::unique_ptr<ISettingsFile> OpenSettingsFile(const std::u16string& path) {
  return std::make_unique<CPortableSettingsFile>(path);
}

}  // namespace pellorin
