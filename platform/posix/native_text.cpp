#include "platform/posix/native_text.h"

#include "platform/text/utf8.h"

namespace pellorin {

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  unsigned char bytes[4];
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (IsSurrogate(c)) {
      c = 0xFFFD;  // no host name can hold a lone surrogate
    }
    out.append(reinterpret_cast<const char*>(bytes), EncodeUtf8(c, bytes));
  }
  return out;
}

std::u16string Utf8ToUtf16(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  AppendWellFormedUtf8(bytes, out, true);
  return out;
}

std::string ToHostPath(std::u16string_view path) {
  std::u16string windows(path);
  for (char16_t& c : windows) {
    if (c == u'\\') c = u'/';
    else if (c == kHostBackslash) c = u'\\';
  }
  return Utf16ToUtf8(windows);
}

std::u16string FromHostPath(std::string_view path) {
  std::u16string out = Utf8ToUtf16(path);
  for (char16_t& c : out) {
    if (c == u'\\') c = kHostBackslash;
    else if (c == u'/') c = u'\\';
  }
  return out;
}

std::u16string FromHostName(std::string_view name) {
  std::u16string out = Utf8ToUtf16(name);
  for (char16_t& c : out) {
    if (c == u'\\') c = kHostBackslash;
  }
  return out;
}

bool HostNameIsAmbiguous(std::string_view name) { return name.find("\xEF\x81\x9C") != std::string_view::npos; }

}  // namespace pellorin
