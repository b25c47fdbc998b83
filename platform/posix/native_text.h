// Portable build only: our UTF-16 text and paths meet the host's UTF-8 file names here.
// Paths are written the Windows way throughout the system, so a backslash becomes a slash on
// the way out and a slash a backslash on the way in.
//
// A host file name may hold a backslash, which no Windows name can. Inside our text it is
// U+F05C (the private-use stand-in that Windows' own POSIX layers use for it), so that a name
// `a\b` never reads as the path `a` then `b`: the system's code would otherwise look, and
// delete, inside a subfolder. A host name that itself holds U+F05C cannot be told apart from
// one with a backslash; the directory listing leaves such names out.
#pragma once

#include <string>
#include <string_view>

#include "platform/text/utf8.h"

namespace pellorin {

inline constexpr char16_t kHostBackslash = u'\uF05C';

std::u16string Utf8ToUtf16(std::string_view bytes);      // invalid bytes become U+FFFD
std::string ToHostPath(std::u16string_view path);        // '\' -> '/', U+F05C -> '\', then UTF-8
std::u16string FromHostPath(std::string_view path);      // UTF-8, then '\' -> U+F05C, '/' -> '\'
// One host file name (no separators) as the system sees it: UTF-8, then '\' -> U+F05C.
std::u16string FromHostName(std::string_view name);
// True when a host name holds U+F05C itself, which would read back as a backslash.
bool HostNameIsAmbiguous(std::string_view name);

}  // namespace pellorin
