#include "links/ansi_text.h"

#include <cstring>

#include "codec/text_codecs.h"

namespace pellorin {

std::string ToAnsiString(std::u16string_view text) {
  if (text.empty()) return {};
  // No ANSI code page, UTF-8 included, needs more than three bytes for one UTF-16 unit.
  std::string bytes(text.size() * 3, '\0');
  const std::size_t written = TextToAnsi(text, bytes.data(), bytes.size());
  bytes.resize(written);
  // The narrow text is a C string: a U+0000 in the host ends it.
  bytes.resize(std::strlen(bytes.c_str()));
  return bytes;
}

}  // namespace pellorin
