// Dotted IPv4 text to an address, read the way the system's inet_addr reads it: one to four
// parts ("a", "a.b", "a.b.c", "a.b.c.d"), each decimal, octal (leading 0) or hexadecimal
// (leading 0x), the last part filling the remaining bytes; the text may end in white space
// followed by anything.
#pragma once

#include <cstdint>

namespace pellorin {

// The error value. 255.255.255.255 reads as the same value, so callers cannot tell them apart.
inline constexpr std::uint32_t kIPv4None = 0xFFFFFFFFu;

// The address with its octets in dotted order in memory (network byte order): read as a
// little-endian number, the first octet is the lowest byte. kIPv4None for anything else.
std::uint32_t ParseIPv4(const char* text);

}  // namespace pellorin
