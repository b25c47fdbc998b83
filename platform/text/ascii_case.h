// ASCII case folding: 'A'..'Z' become 'a'..'z' and every other code unit stays as it is. The
// system compares section and key names, the product's name and protected names this way; no
// locale takes part, so the answer is the same on every machine.
#pragma once

#include <cstddef>
#include <string_view>

namespace pellorin {

constexpr char16_t FoldAsciiCase(char16_t c) {
  return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

constexpr bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldAsciiCase(a[i]) != FoldAsciiCase(b[i])) return false;
  }
  return true;
}

}  // namespace pellorin
