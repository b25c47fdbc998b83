#include "platform/text/json_text.h"

namespace pellorin {

void AppendJsonString(std::string& out, std::u16string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  for (char16_t c : text) {
    if (c >= 0x20 && c <= 0x7E && c != u'"' && c != u'\\') {
      out.push_back(static_cast<char>(c));
    } else {
      out += "\\u";
      out.push_back(kHex[(c >> 12) & 0xF]);
      out.push_back(kHex[(c >> 8) & 0xF]);
      out.push_back(kHex[(c >> 4) & 0xF]);
      out.push_back(kHex[c & 0xF]);
    }
  }
  out.push_back('"');
}

}  // namespace pellorin
