// JSON output of purgelet-inspect. Strings carry UTF-16 text exactly (platform/text/json_text.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text/json_text.h"

namespace pellorin {

// Bytes as lower-case hexadecimal in a JSON string.
void AppendJsonHex(std::string& out, const std::uint8_t* bytes, std::size_t count);

}  // namespace pellorin
