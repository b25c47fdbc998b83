// Option fields of URL, torrent and file links: "key=value".
#pragma once

#include <string_view>
#include <vector>

namespace pellorin {

using LinkFields = std::vector<std::u16string_view>;

struct SLinkOption {
  std::u16string_view key;    // before the first "="; empty when there is none
  std::u16string_view value;  // everything after the first "="
};

inline SLinkOption SplitLinkOption(std::u16string_view field) {
  const std::size_t eq = field.find(u'=');
  if (eq == std::u16string_view::npos) return {};
  return {field.substr(0, eq), field.substr(eq + 1)};
}

}  // namespace pellorin
