#include "platform/text/utf8.h"

namespace pellorin {

std::size_t Utf8SequenceLength(const unsigned char* bytes, std::size_t available) {
  const unsigned char lead = bytes[0];
  if (lead < 0xC0 || lead > 0xF4) return 0;  // a continuation byte, or no such lead
  const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (available < length) return 0;
  const unsigned char second = bytes[1];
  if (lead == 0xC0 || lead == 0xC1) return 0;    // overlong two-byte form
  if (lead == 0xE0 && second < 0xA0) return 0;   // overlong three-byte form
  if (lead == 0xF0 && second < 0x90) return 0;   // overlong four-byte form
  if (lead == 0xF4 && second >= 0x90) return 0;  // above U+10FFFF
  return length;
}

bool DecodeUtf8Sequence(const unsigned char* bytes, std::size_t length, char32_t* codePoint) {
  char32_t cp = bytes[0] & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
  for (std::size_t k = 1; k < length; ++k) {
    if ((bytes[k] & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (bytes[k] & 0x3F);
  }
  *codePoint = cp;
  return true;
}

std::size_t EncodeUtf8(char32_t cp, unsigned char* out) {
  const std::size_t length = Utf8EncodedLength(cp);
  switch (length) {
    case 1:
      out[0] = static_cast<unsigned char>(cp);
      break;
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
  return length;
}

void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
  }
}

bool AppendWellFormedUtf8(std::string_view bytes, std::u16string& out, bool replaceFaults) {
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (in[i] < 0x80) {
      out.push_back(in[i++]);
      continue;
    }
    const std::size_t len = Utf8SequenceLength(in + i, bytes.size() - i);
    char32_t cp = 0;
    if (len == 0 || !DecodeUtf8Sequence(in + i, len, &cp) || IsSurrogate(cp)) {
      if (!replaceFaults) return false;
      out.push_back(u'\uFFFD');
      ++i;
      continue;
    }
    AppendUtf16(out, cp);
    i += len;
  }
  return true;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  AppendUtf8(text, out);
  return out;
}

void AppendUtf8(std::u16string_view text, std::string& out) {
  out.reserve(out.size() + text.size());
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
}

}  // namespace pellorin
