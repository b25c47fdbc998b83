// One JSON text (RFC 8259, as strict as nlohmann-json's parser) read into a value, for texts that
// another process wrote and may have cut short: a line of a journal.
//
// Bounds: values nest at most kMaxJsonDepth deep, and nothing is sized by a number in the text,
// so a text never costs more than a small multiple of its own length.
//
// Besides the parser's own refusals, a name given twice in one object is refused (which of the
// two would count?). On any fault the value holds what was read whole before it, so a cut
// record still tells whose it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text/json_text.h"

namespace pellorin {

inline constexpr int kMaxJsonDepth = 16;

enum class EJsonFault : std::uint8_t {
  None,
  Cut,       // the text ends inside a value: a write cut short
  Syntax,    // not JSON
  TooDeep,   // nested more than kMaxJsonDepth deep
  Repeated,  // a name twice in one object
};

struct SJsonParse {
  Json value;  // whole when fault is None; otherwise what was read before the fault
  EJsonFault fault = EJsonFault::None;
  std::size_t faultAt = 0;   // Syntax: the byte (from 1) at which the parser stopped
  std::string repeated;      // Repeated: the name, and the object's own name when it has one
  std::string repeatedIn;
};

SJsonParse ParseJson(std::string_view text);

}  // namespace pellorin
