#include "apps/inspect/printable_text.h"

#include "codec/text_codecs.h"
#include "platform/text/utf8.h"

namespace pellorin {

std::string PrintableText(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size());
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  for (std::size_t i = 0; i < bytes.size();) {
    const unsigned char b = data[i];
    std::size_t length = 1;
    char32_t codePoint = b;
    if (b >= 0x80) {
      length = Utf8SequenceLength(data + i, bytes.size() - i);
      if (length == 0 || !DecodeUtf8Sequence(data + i, length, &codePoint) || IsSurrogate(codePoint)) length = 0;
    }
    // C0 and C1 controls and DEL, and bytes that lead no character, are escaped.
    if (length == 0 || codePoint < 0x20 || codePoint == 0x7F || (codePoint >= 0x80 && codePoint < 0xA0)) {
      const std::size_t escaped = length == 0 ? 1 : length;
      for (std::size_t k = 0; k < escaped; ++k) {
        out += "\\x";
        out += kHex[data[i + k] >> 4];
        out += kHex[data[i + k] & 0xF];
      }
      i += escaped;
      continue;
    }
    out.append(bytes.substr(i, length));
    i += length;
  }
  return out;
}

std::string PrintableText(std::u16string_view text) { return PrintableText(ToUtf8Text(text)); }

}  // namespace pellorin
