// Portable build only: our UTF-16 text and paths meet the host's UTF-8 file names here.
// Paths are written the Windows way throughout the system, so a backslash becomes a slash on
// the way out and a slash a backslash on the way in.
#pragma once

#include <string>
#include <string_view>

std::string Utf16ToUtf8(std::u16string_view text);      // lone surrogates become U+FFFD
std::u16string Utf8ToUtf16(std::string_view bytes);      // invalid bytes become U+FFFD
std::string ToHostPath(std::u16string_view path);        // '\' -> '/', then UTF-8
std::u16string FromHostPath(std::string_view path);      // UTF-8, then '/' -> '\'
