// Percent escapes, UTF-8 and ANSI conversions shared by the link parser and the binary stream.
// All are pure functions; none throws because of its input.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/text/hex_text.h"

namespace pellorin {


std::u16string PercentDecode(std::u16string_view text);
std::u16string OptionalUtf8FromText(std::u16string_view text);
std::u16string OptionalUtf8FromBytes(std::string_view bytes);
std::u16string PercentEncodeUtf8(std::u16string_view text);

// capacity 0 counts only. Returns bytes written (or needed), 0 when a sequence did not fit.
std::size_t Utf8Encode(const char16_t* src, std::size_t count, char* dst, std::size_t capacity);
std::string ToUtf8Text(std::u16string_view text);
// Units written, or -1 for invalid UTF-8.
std::ptrdiff_t Utf8DecodeStrict(const char* src, std::size_t count, char16_t* dst, std::size_t capacity);
std::ptrdiff_t Utf8DecodeOrLatin1(const char* src, std::size_t count, char16_t* dst, std::size_t capacity);

// Zero-terminated form: stops at the first zero byte.
std::u16string AnsiToText(const char* zeroTerminated);
// Counted form: exactly these bytes, zero bytes included.
std::u16string AnsiToText(const char* bytes, std::size_t count);
// Bytes written, 0 when the conversion fails (result does not fit).
std::size_t TextToAnsi(std::u16string_view text, char* dst, std::size_t capacity);

}  // namespace pellorin
