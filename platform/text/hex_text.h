// Hexadecimal digits, and UTF-16 text as its code units written 4 hexadecimal digits each (the
// input of `purgelet-inspect link --utf16-hex`, and the exact form of text with a lone
// surrogate in JSON, platform/text/json_text.h).
#pragma once

#include <string>
#include <string_view>

namespace pellorin {

bool IsHexChar(char16_t c);
// 0..15 for 0-9, A-F, a-f; -1 for anything else, which the caller rejects in its own terms.
int HexDigitValue(char16_t c);

// Lower-case digits, most significant first.
std::string Utf16ToHex(std::u16string_view text);
// Either case; false (and `text` untouched) unless the digits are 4 per unit, all hexadecimal.
bool Utf16FromHex(std::string_view digits, std::u16string& text);

}  // namespace pellorin
