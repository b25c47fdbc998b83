// What a file says of itself: the parts of a listing entry that judge it.
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace pellorin {

struct SFileStamp {
  std::uint32_t attributes = 0;  // FILE_ATTRIBUTE_*
  // The last write through FileTimeToLocalFileTime and FileTimeToSystemTime, as a listing
  // gives it; false when either refused it.
  bool hasLocalWriteTime = false;
  SLocalTime localWriteTime{};
};

}  // namespace pellorin
