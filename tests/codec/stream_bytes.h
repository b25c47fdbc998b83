// The bytes of a memory stream as spaced upper-case hex, for readable expectations.
#pragma once

#include <string>

#include "platform/stream/mem_file.h"

namespace pellorin {

inline std::string StreamBytes(const CMemFile& f) {
  static const char* kDigits = "0123456789ABCDEF";
  std::string out;
  for (std::uint8_t b : f.Bytes()) {
    if (!out.empty()) out += ' ';
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

}  // namespace pellorin
