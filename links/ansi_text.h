// Narrow text in the ANSI code page, for host names handed to the system's address parser
// and kept by file links.
#pragma once

#include <string>
#include <string_view>

namespace pellorin {

// The text in the ANSI code page, up to its first zero byte; empty when it does not convert.
std::string ToAnsiString(std::u16string_view text);

}  // namespace pellorin
