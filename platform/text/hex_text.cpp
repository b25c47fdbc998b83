#include "platform/text/hex_text.h"

namespace pellorin {

bool IsHexChar(char16_t c) { return HexDigitValue(c) >= 0; }

int HexDigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

std::string Utf16ToHex(std::u16string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string digits;
  digits.reserve(text.size() * 4);
  for (const char16_t c : text) {
    for (int shift = 12; shift >= 0; shift -= 4) digits.push_back(kHex[(c >> shift) & 0xF]);
  }
  return digits;
}

bool Utf16FromHex(std::string_view digits, std::u16string& text) {
  if (digits.size() % 4 != 0) return false;
  std::u16string units;
  units.reserve(digits.size() / 4);
  for (std::size_t i = 0; i < digits.size(); i += 4) {
    unsigned unit = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const int v = HexDigitValue(static_cast<unsigned char>(digits[i + k]));
      if (v < 0) return false;
      unit = (unit << 4) | static_cast<unsigned>(v);
    }
    units.push_back(static_cast<char16_t>(unit));
  }
  text = std::move(units);
  return true;
}

}  // namespace pellorin
