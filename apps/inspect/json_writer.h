// JSON output that carries UTF-16 text exactly: every code unit outside printable ASCII, and
// the characters " and \, becomes a \uXXXX escape, so lone surrogates and U+0000 survive.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pellorin {

void AppendJsonString(std::string& out, std::u16string_view text);
// Bytes as lower-case hexadecimal in a JSON string.
void AppendJsonHex(std::string& out, const std::uint8_t* bytes, std::size_t count);

}  // namespace pellorin
