// Text from outside shown to people by purgelet-inspect's text forms (history, plan): file
// names, folders, settings, lines of a journal. Valid UTF-8 stays; control characters (C0, DEL,
// C1) and bytes that are not UTF-8 become \xNN, so that no name or line can steer the terminal
// it is shown on.
#pragma once

#include <string>
#include <string_view>

namespace pellorin {

std::string PrintableText(std::string_view bytes);
// Text of the system, made UTF-8 first: a lone surrogate, which no UTF-8 holds, shows as the
// \xNN of the three bytes that would encode it.
std::string PrintableText(std::u16string_view text);

}  // namespace pellorin
