#include "codec/text_codecs.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/code_page.h"

bool IsHexChar(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

int HexDigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

std::u16string PercentDecode(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t x = 0;
  while (x < text.size()) {
    if (text[x] == u'%' && x + 2 < text.size() && IsHexChar(text[x + 1]) && IsHexChar(text[x + 2])) {
      out.push_back(static_cast<char16_t>(HexDigitValue(text[x + 1]) * 16 + HexDigitValue(text[x + 2])));
      x += 3;
    } else {
      out.push_back(text[x]);
      ++x;
    }
  }
  return out;
}

std::u16string OptionalUtf8FromText(std::u16string_view text) {
  // Anything above one byte means the text is real text already, not decoded escapes.
  if (std::any_of(text.begin(), text.end(), [](char16_t c) { return c > 0xFF; })) return std::u16string(text);
  std::string bytes(text.size(), '\0');
  std::transform(text.begin(), text.end(), bytes.begin(), [](char16_t c) { return static_cast<char>(c); });
  return OptionalUtf8FromBytes(bytes);
}

std::u16string OptionalUtf8FromBytes(std::string_view bytes) {
  // UTF-8 never needs more UTF-16 units than it has bytes.
  std::u16string text(bytes.size(), u'\0');
  const std::ptrdiff_t units = Utf8DecodeStrict(bytes.data(), bytes.size(), text.data(), text.size());
  if (units > 0) {
    text.resize(static_cast<std::size_t>(units));
    return text;
  }
  // Not UTF-8: the bytes are narrow text, taken as a C string would be.
  return AnsiToText(bytes.data(), bytes.substr(0, bytes.find('\0')).size());
}

std::u16string PercentEncodeUtf8(std::u16string_view text) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  const std::string utf8 = ToUtf8Text(text);
  std::u16string out;
  out.reserve(utf8.size() * 3);
  for (char ch : utf8) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x7F) {
      out.push_back(b);
    } else {
      out.push_back(u'%');
      out.push_back(kHex[b >> 4]);
      out.push_back(kHex[b & 0x0F]);
    }
  }
  return out;
}

namespace {

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::size_t Utf8Encode(const char16_t* src, std::size_t count, char* dst, std::size_t capacity) {
  if (src == nullptr) return 0;
  const bool countOnly = capacity == 0;
  if (!countOnly && dst == nullptr) return 0;
  std::size_t pos = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const char16_t c = src[i];
    std::uint32_t cp = c;
    std::size_t len;
    if (c < 0x80) {
      len = 1;
    } else if (c < 0x800) {
      len = 2;
    } else if (IsHighSurrogate(c) && i + 1 < count && IsLowSurrogate(src[i + 1])) {
      cp = 0x10000 + ((static_cast<std::uint32_t>(c) - 0xD800) << 10) + (src[i + 1] - 0xDC00u);
      len = 4;
    } else {
      // Unpaired surrogates are kept as their own value so that decoding gives them back.
      len = 3;
    }
    if (!countOnly) {
      if (pos + len > capacity) return 0;
      auto* out = reinterpret_cast<unsigned char*>(dst + pos);
      switch (len) {
        case 1: out[0] = static_cast<unsigned char>(cp); break;
        case 2:
          out[0] = static_cast<unsigned char>(0xC0 + (cp >> 6));
          out[1] = static_cast<unsigned char>(0x80 + (cp & 0x3F));
          break;
        case 3:
          out[0] = static_cast<unsigned char>(0xE0 + (cp >> 12));
          out[1] = static_cast<unsigned char>(0x80 + ((cp >> 6) & 0x3F));
          out[2] = static_cast<unsigned char>(0x80 + (cp & 0x3F));
          break;
        default:
          out[0] = static_cast<unsigned char>(0xF0 + (cp >> 18));
          out[1] = static_cast<unsigned char>(0x80 + ((cp >> 12) & 0x3F));
          out[2] = static_cast<unsigned char>(0x80 + ((cp >> 6) & 0x3F));
          out[3] = static_cast<unsigned char>(0x80 + (cp & 0x3F));
          break;
      }
    }
    pos += len;
    if (len == 4) ++i;
  }
  return pos;
}

std::string ToUtf8Text(std::u16string_view text) {
  const std::size_t n = Utf8Encode(text.data(), text.size(), nullptr, 0);
  if (n < 1) return {};
  std::string out(n, '\0');
  Utf8Encode(text.data(), text.size(), out.data(), n);
  return out;
}

std::ptrdiff_t Utf8DecodeStrict(const char* src, std::size_t count, char16_t* dst, std::size_t capacity) {
  if (src == nullptr || dst == nullptr) capacity = 0;
  const auto* in = reinterpret_cast<const unsigned char*>(src);
  std::size_t i = 0;
  std::size_t written = 0;
  while (i < count && written < capacity) {
    const unsigned char lead = in[i];
    if (lead < 0x80) {
      dst[written++] = lead;
      ++i;
      continue;
    }
    if (lead < 0xC0 || lead > 0xF4) return -1;  // stray continuation byte, or no such lead
    const std::size_t len = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (count - i < len) return -1;
    const unsigned char second = in[i + 1];
    if (lead == 0xC0 || lead == 0xC1) return -1;   // overlong two-byte form
    if (lead == 0xE0 && second < 0xA0) return -1;  // overlong three-byte form
    if (lead == 0xF0 && second < 0x90) return -1;  // overlong four-byte form
    if (lead == 0xF4 && second >= 0x90) return -1; // above U+10FFFF
    if (capacity - written < (len == 4 ? 2u : 1u)) break;

    std::uint32_t cp = lead & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
    for (std::size_t k = 1; k < len; ++k) {
      const unsigned char cont = in[i + k];
      if ((cont & 0xC0) != 0x80) return -1;
      cp = (cp << 6) | (cont & 0x3F);
    }
    if (cp >= 0x10000) {
      dst[written++] = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      dst[written++] = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      dst[written++] = static_cast<char16_t>(cp);
    }
    i += len;
  }
  return static_cast<std::ptrdiff_t>(written);
}

std::ptrdiff_t Utf8DecodeOrLatin1(const char* src, std::size_t count, char16_t* dst, std::size_t capacity) {
  const std::ptrdiff_t strict = Utf8DecodeStrict(src, count, dst, capacity);
  if (strict >= 0) return strict;
  std::size_t written = 0;
  while (written < count && written < capacity) {
    const auto b = static_cast<unsigned char>(src[written]);
    dst[written++] = b;
    if (b == 0) break;
  }
  return static_cast<std::ptrdiff_t>(written);
}

std::u16string AnsiToText(const char* zeroTerminated) {
  if (zeroTerminated == nullptr) return {};
  return AnsiBytesToWide(std::string_view(zeroTerminated, std::strlen(zeroTerminated)));
}

std::u16string AnsiToText(const char* bytes, std::size_t count) {
  if (bytes == nullptr) return {};
  return AnsiBytesToWide(std::string_view(bytes, count));
}

std::size_t TextToAnsi(std::u16string_view text, char* dst, std::size_t capacity) {
  return WideToAnsiBytes(text, dst, capacity);
}
