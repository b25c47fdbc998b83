/*
 * Converts between percent escapes, UTF-8, the ANSI code page and UTF-16 text. Link text is
 * decoded in two steps: PercentDecode turns escapes into units of one byte each, then
 * OptionalUtf8FromText joins those bytes into characters. Utf8DecodeStrict gives the verdict on
 * whether bytes are UTF-8, and its callers differ in what they do with a refusal: one falls back
 * to the ANSI code page, the other to one character per byte.
 */
#include "codec/text_codecs.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/code_page.h"
#include "platform/text/utf8.h"

namespace pellorin {



// Each escape yields one unit with the byte's value, so "%C3%A9" becomes the units C3 and A9, not
// yet U+00E9. Incomplete or non-hex escapes such as "%4" stay as written. The result is not
// scanned again: "%2541" gives "%41".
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
  // Every unit is at most 0xFF here, so narrowing to char loses nothing.
  std::string bytes(text.size(), '\0');
  std::transform(text.begin(), text.end(), bytes.begin(), [](char16_t c) { return static_cast<char>(c); });
  return OptionalUtf8FromBytes(bytes);
}

std::u16string OptionalUtf8FromBytes(std::string_view bytes) {
  // UTF-8 never needs more UTF-16 units than it has bytes.
  std::u16string text(bytes.size(), u'\0');
  const std::ptrdiff_t units = Utf8DecodeStrict(bytes.data(), bytes.size(), text.data(), text.size());
  // An empty input gives 0 and an invalid one -1; both take the path below.
  if (units > 0) {
    text.resize(static_cast<std::size_t>(units));
    return text;
  }
  // Not UTF-8: the bytes are narrow text, taken as a C string would be.
  return AnsiToText(bytes.data(), bytes.substr(0, bytes.find('\0')).size());
}

// U+00E9 is encoded as the bytes C3 A9 and comes out as "%C3%A9"; bytes from 0x7F up are escaped,
// three units each.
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

std::size_t Utf8Encode(const char16_t* src, std::size_t count, char* dst, std::size_t capacity) {
  if (src == nullptr) return 0;
  const bool countOnly = capacity == 0;
  if (!countOnly && dst == nullptr) return 0;
  std::size_t pos = 0;
  for (std::size_t i = 0; i < count; ++i) {
    char32_t cp = src[i];
    if (IsHighSurrogate(cp) && i + 1 < count && IsLowSurrogate(src[i + 1])) {
      // Joins the pair and steps over its low half: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
      // 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (src[++i] - 0xDC00u);
    }
    // Unpaired surrogates are kept as their own value so that decoding gives them back.
    const std::size_t len = Utf8EncodedLength(cp);
    if (!countOnly) {
      // Sequences encoded earlier are already in dst by now, so after a 0 its content must be
      // ignored.
      if (pos + len > capacity) return 0;
      EncodeUtf8(cp, reinterpret_cast<unsigned char*>(dst + pos));
    }
    pos += len;
  }
  return pos;
}

// Encodes twice, first to count and then to fill a string of exactly that size, so the second pass
// cannot run out of room.
std::string ToUtf8Text(std::u16string_view text) {
  const std::size_t n = Utf8Encode(text.data(), text.size(), nullptr, 0);
  if (n < 1) return {};
  std::string out(n, '\0');
  Utf8Encode(text.data(), text.size(), out.data(), n);
  return out;
}

std::ptrdiff_t Utf8DecodeStrict(const char* src, std::size_t count, char16_t* dst, std::size_t capacity) {
  // With no room the loop never runs, so a null pointer gives 0, not -1.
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
    const std::size_t len = Utf8SequenceLength(in + i, count - i);
    if (len == 0) return -1;
    // Room is judged before the continuation bytes are: a full buffer ends the decoding
    // without a verdict on what follows.
    if (capacity - written < (len == 4 ? 2u : 1u)) break;
    char32_t cp = 0;
    if (!DecodeUtf8Sequence(in + i, len, &cp)) return -1;
    // Takes two units, for which the room check above has already made space: only four-byte
    // sequences get this far.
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

// Never returns -1: a refusal by the strict decoder switches the whole text to one unit per byte.
std::ptrdiff_t Utf8DecodeOrLatin1(const char* src, std::size_t count, char16_t* dst, std::size_t capacity) {
  const std::ptrdiff_t strict = Utf8DecodeStrict(src, count, dst, capacity);
  if (strict >= 0) return strict;
  // Starts again from the front, overwriting units the strict pass stored before it met the bad
  // byte.
  std::size_t written = 0;
  while (written < count && written < capacity) {
    const auto b = static_cast<unsigned char>(src[written]);
    dst[written++] = b;
    // The zero is stored and counted before stopping: 41 FF 00 42 gives three units, 0x41, 0xFF
    // and 0.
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

}  // namespace pellorin
