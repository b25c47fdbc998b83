#include "platform/code_page.h"

#include <array>

#ifndef PELLORIN_NATIVE_CODEPAGE
#define PELLORIN_NATIVE_CODEPAGE 1252
#endif

namespace pellorin {

static_assert(PELLORIN_NATIVE_CODEPAGE == 1252, "the native build knows only Windows-1252");

namespace {

// Windows-1252 bytes 0x80-0x9F. Windows maps the five bytes the code page leaves undefined
// (81, 8D, 8F, 90, 9D) to the C1 control of the same value, and so do we; every other byte
// is Latin-1.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char kDefaultChar = '?';

char16_t ByteToUnit(unsigned char b) {
  return (b >= 0x80 && b <= 0x9F) ? kHigh[b - 0x80] : static_cast<char16_t>(b);
}

bool UnitToByte(char16_t c, char* out) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
    *out = static_cast<char>(c);
    return true;
  }
  for (std::size_t i = 0; i < kHigh.size(); ++i) {
    if (kHigh[i] == c) {
      *out = static_cast<char>(0x80 + i);
      return true;
    }
  }
  return false;
}

}  // namespace

std::u16string AnsiBytesToWide(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  for (unsigned char b : bytes) out.push_back(ByteToUnit(b));
  return out;
}

std::size_t WideToAnsiBytes(std::u16string_view text, char* dst, std::size_t capacity) {
  if (text.empty() || dst == nullptr || text.size() > capacity) return 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!UnitToByte(text[i], &dst[i])) dst[i] = kDefaultChar;
  }
  return text.size();
}

unsigned AnsiCodePage() { return PELLORIN_NATIVE_CODEPAGE; }

}  // namespace pellorin
