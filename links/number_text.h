// Numbers and white space in link fields, read the way the C runtime's wide conversions read
// them (base 10: leading white space, one sign, digits up to the first non-digit, no digit
// reads as 0). Ours on both targets, so a link reads the same everywhere: only ASCII digits
// count, and white space is the fixed set below, whatever the locale.
#pragma once

#include <cstdint>
#include <string_view>

namespace pellorin {

// The C runtime's wide white space: U+0009-000D, U+0020, U+00A0, U+1680, U+2000-200A,
// U+2028, U+2029, U+202F, U+205F and U+3000.
bool IsWideSpace(char16_t c);
std::u16string_view TrimWideSpace(std::u16string_view text);

// As a 32-bit wcstoul: beyond 32 bits reads as 0xFFFFFFFF; "-" negates modulo 2^32.
std::uint32_t ReadUnsigned32(std::u16string_view text);
// As a 32-bit wcstol: beyond the range reads as the nearest limit.
std::int32_t ReadSigned32(std::u16string_view text);
// As _wcstoi64: beyond the range reads as the nearest limit.
std::int64_t ReadSigned64(std::u16string_view text);

}  // namespace pellorin
