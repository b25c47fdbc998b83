#include "platform/text/json_record.h"

namespace pellorin {

std::string QuotedName(std::string_view name) {
  constexpr std::size_t kShownBytes = 64;
  std::string shown(name);
  if (shown.size() > kShownBytes) {
    std::size_t cut = kShownBytes;
    // Never in the middle of a character.
    while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
    shown = shown.substr(0, cut) + "...";
  }
  // As a JSON string: a name read from a file can hold quotes and control characters.
  return AsciiJson(shown);
}

}  // namespace pellorin
