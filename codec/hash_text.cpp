#include "codec/hash_text.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace pellorin {

bool ParseHashText16(std::u16string_view text, std::uint8_t out[16]) {
  std::memset(out, 0, 16);
  if (text.size() != 32) return false;
  for (std::size_t i = 0; i < 16; ++i) {
    // Each pair goes through the C library's own "%x", so whatever it accepts in two
    // characters (a leading space or sign, say) is accepted here too.
    const char pair[3] = {static_cast<char>(text[2 * i] & 0xFF), static_cast<char>(text[2 * i + 1] & 0xFF), '\0'};
    unsigned int value = 0;
    if (std::sscanf(pair, "%x", &value) != 1) return false;
    out[i] = static_cast<std::uint8_t>(value & 0xFF);
  }
  return true;
}

namespace {

int Base32Value(char16_t c) {
  if (c >= u'A' && c <= u'Z') return c - u'A';
  if (c >= u'a' && c <= u'z') return c - u'a';
  if (c >= u'2' && c <= u'7') return c - u'2' + 26;
  return -1;
}

}  // namespace

unsigned Base32ToBytes(const char16_t* text, std::uint8_t* out, unsigned capacity) {
  if (text == nullptr) return 0;
  const std::uint64_t length = std::char_traits<char16_t>::length(text);
  // The reported length is one more than the whole bytes whenever the text does not end on
  // a byte boundary; the file link relies on 31 and 32 characters both reporting 20.
  const std::uint64_t decoded = (5 * length) / 8 + (length % 8 != 0 ? 1 : 0);
  if (decoded > UINT32_MAX) return 0;
  if (out == nullptr || capacity == 0) return static_cast<unsigned>(decoded);
  if (decoded > capacity) return 0;

  std::uint32_t bits = 0;
  unsigned bitCount = 0;
  std::size_t written = 0;
  for (std::uint64_t i = 0; i < length; ++i) {
    const int value = Base32Value(text[i]);
    if (value < 0) return 0;
    bits |= static_cast<std::uint32_t>(value);
    bitCount += 5;
    if (bitCount >= 8) {
      out[written++] = static_cast<std::uint8_t>(bits >> (bitCount - 8));
      bitCount -= 8;
    }
    bits <<= 5;
  }
  return static_cast<unsigned>(decoded);
}

}  // namespace pellorin
