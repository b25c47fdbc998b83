#include "platform/text/json_record.h"

namespace pellorin {

std::string QuotedName(std::string_view name) {
  constexpr std::size_t kShownBytes = 64;
  if (name.size() <= kShownBytes) return "\"" + std::string(name) + "\"";
  std::size_t cut = kShownBytes;
  // Never in the middle of a character.
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return "\"" + std::string(name.substr(0, cut)) + "...\"";
}

}  // namespace pellorin
