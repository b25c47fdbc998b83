// Text forms of the binary hashes a file link carries.
#pragma once

#include <cstdint>
#include <string_view>

namespace pellorin {

// 32 characters, two per byte, each pair read as "%x" would read it. Zeroes out first.
bool ParseHashText16(std::u16string_view text, std::uint8_t out[16]);

// RFC 4648 base32 (case-insensitive, no '=' fill). Returns the decoded length, 0 on failure;
// with no output or capacity 0 it only returns the length.
unsigned Base32ToBytes(const char16_t* text, std::uint8_t* out, unsigned capacity);

}  // namespace pellorin
