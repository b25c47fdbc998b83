// UTF-8 one sequence at a time: the one implementation under every UTF-8 conversion of the
// system (the text codecs of the links, the host's file names in the native build,
// purgelet-inspect's input). What to do with a fault (stop, substitute, give up) is each
// caller's own rule.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pellorin {

constexpr bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
constexpr bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// The length (2 to 4) of the sequence that the byte at `bytes` (0x80 or above) leads, judged by
// the lead and, where the lead alone cannot tell, the byte after it. 0 when no sequence can
// start there: a continuation byte, a lead of C0, C1 or F5 and above, a sequence cut off by
// the end, an overlong form (E0 then below A0, F0 then below 90) or a code point above
// U+10FFFF (F4 then 90 or above).
std::size_t Utf8SequenceLength(const unsigned char* bytes, std::size_t available);

// The code point of a sequence whose length Utf8SequenceLength gave; false when one of the
// bytes after the lead is not a continuation byte. Encoded surrogates (ED A0 80 to ED BF BF)
// give their own value: callers that refuse them check the result.
bool DecodeUtf8Sequence(const unsigned char* bytes, std::size_t length, char32_t* codePoint);

// Bytes of the UTF-8 form of a code point below U+110000; a surrogate value takes the
// three-byte form of its own value.
constexpr std::size_t Utf8EncodedLength(char32_t codePoint) {
  return codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
}

// Writes the UTF-8 form (Utf8EncodedLength bytes) to `out` and returns its length.
std::size_t EncodeUtf8(char32_t codePoint, unsigned char* out);

// One code point below U+110000 as one UTF-16 unit, or as a surrogate pair from U+10000 up.
void AppendUtf16(std::u16string& out, char32_t codePoint);

// Well-formed UTF-8 (no encoded surrogates either) appended to `out` as UTF-16. A byte that
// starts no well-formed sequence becomes U+FFFD when `replaceFaults` is set, and the decoding
// goes on with the next byte; otherwise it ends there and the result is false.
bool AppendWellFormedUtf8(std::string_view bytes, std::u16string& out, bool replaceFaults);

// UTF-16 as UTF-8; a lone surrogate, which no UTF-8 text can hold, becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
// The same, appended to `out`, whose room a caller that converts many texts keeps.
void AppendUtf8(std::u16string_view text, std::string& out);

}  // namespace pellorin
