// JSON strings that carry UTF-16 text exactly: every code unit outside printable ASCII, and the
// characters " and \, becomes a \uXXXX escape, so lone surrogates and U+0000 survive, and the
// output is plain ASCII (so also UTF-8) whatever the text.
#pragma once

#include <string>
#include <string_view>

namespace pellorin {

void AppendJsonString(std::string& out, std::u16string_view text);

}  // namespace pellorin
