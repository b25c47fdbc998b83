#include "platform/ipv4_parser.h"

namespace pellorin {

namespace {

bool IsAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

int DigitValue(char c, unsigned base) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  return (v >= 0 && static_cast<unsigned>(v) < base) ? v : -1;
}

// One part: "0x" hexadecimal (at least one digit), leading "0" octal, else decimal. Advances p
// past the digits; false when there is no digit, a digit outside the base follows, or the
// value leaves 32 bits.
bool ReadPart(const char*& p, std::uint32_t* value) {
  unsigned base = 10;
  if (*p == '0') {
    base = 8;
    if (p[1] == 'x' || p[1] == 'X') {
      base = 16;
      p += 2;
      if (DigitValue(*p, 16) < 0) return false;
    }
  }
  if (DigitValue(*p, 16) < 0 && *p != '0') return false;
  std::uint64_t v = 0;
  for (; *p != '\0'; ++p) {
    const int d = DigitValue(*p, 16);
    if (d < 0) break;
    // "09" is not octal and not decimal either: the address is rejected, not cut short.
    if (static_cast<unsigned>(d) >= base) return false;
    v = v * base + static_cast<unsigned>(d);
    if (v > 0xFFFFFFFFu) return false;
  }
  *value = static_cast<std::uint32_t>(v);
  return true;
}

}  // namespace

std::uint32_t ParseIPv4(const char* text) {
  if (text == nullptr) return kIPv4None;
  std::uint32_t parts[4] = {};
  int count = 0;
  const char* p = text;
  for (;;) {
    if (!ReadPart(p, &parts[count])) return kIPv4None;
    ++count;
    if (*p != '.') break;
    if (count == 4) return kIPv4None;
    ++p;
  }
  if (*p != '\0' && !IsAsciiSpace(*p)) return kIPv4None;

  // The last part fills every byte the earlier parts leave.
  std::uint32_t host = 0;  // most significant byte = first octet
  switch (count) {
    case 1:
      host = parts[0];
      break;
    case 2:
      if (parts[0] > 0xFF || parts[1] > 0xFFFFFF) return kIPv4None;
      host = (parts[0] << 24) | parts[1];
      break;
    case 3:
      if (parts[0] > 0xFF || parts[1] > 0xFF || parts[2] > 0xFFFF) return kIPv4None;
      host = (parts[0] << 24) | (parts[1] << 16) | parts[2];
      break;
    default:
      for (int i = 0; i < 4; ++i)
        if (parts[i] > 0xFF) return kIPv4None;
      host = (parts[0] << 24) | (parts[1] << 16) | (parts[2] << 8) | parts[3];
      break;
  }
  // Octets in dotted order in memory: the first octet becomes the lowest byte.
  return ((host >> 24) & 0xFF) | ((host >> 8) & 0xFF00) | ((host << 8) & 0xFF0000) | ((host << 24) & 0xFF000000u);
}

}  // namespace pellorin
