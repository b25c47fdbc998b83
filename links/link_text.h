// The rendered form shared by every kind: scheme, "|", kind word, then each field followed by
// "|", and a closing "/". Fields go out as they are; no escaping is added.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace pellorin {

inline constexpr std::u16string_view kMivraScheme = u"mivra://";
inline constexpr std::u16string_view kEd2kScheme = u"ed2k://";

inline void RenderLinkText(std::u16string& text, std::u16string_view scheme, std::u16string_view kindWord,
                           std::initializer_list<std::u16string_view> fields) {
  text.assign(scheme);
  text += u'|';
  text += kindWord;
  text += u'|';
  for (std::u16string_view field : fields) {
    text += field;
    text += u'|';
  }
  text += u'/';
}

}  // namespace pellorin
