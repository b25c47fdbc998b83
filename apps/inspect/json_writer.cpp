#include "apps/inspect/json_writer.h"

namespace pellorin {

namespace {
constexpr char kHex[] = "0123456789abcdef";
}

void AppendJsonString(std::string& out, std::u16string_view text) {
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

void AppendJsonHex(std::string& out, const std::uint8_t* bytes, std::size_t count) {
  out.push_back('"');
  for (std::size_t i = 0; i < count; ++i) {
    out.push_back(kHex[bytes[i] >> 4]);
    out.push_back(kHex[bytes[i] & 0xF]);
  }
  out.push_back('"');
}

}  // namespace pellorin
