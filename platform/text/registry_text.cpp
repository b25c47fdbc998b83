#include "platform/text/registry_text.h"

namespace pellorin {

SRegistryText TextFromRegistryValue(std::uint32_t type, const unsigned char* bytes, std::size_t byteCount,
                                    std::size_t capacity) {
  SRegistryText out;
  if (type != kRegistryTypeText && type != kRegistryTypeExpandText) {
    out.state = ERegistryTextState::OtherType;
    return out;
  }
  out.state = ERegistryTextState::Malformed;
  if (bytes == nullptr || byteCount == 0 || byteCount % 2 != 0) return out;
  const std::size_t units = byteCount / 2;
  if (units > capacity) {
    out.state = ERegistryTextState::TooLong;
    return out;
  }
  auto unitAt = [bytes](std::size_t i) {
    return static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  };
  if (unitAt(units - 1) != u'\0') return out;
  std::size_t end = 0;
  while (unitAt(end) != u'\0') out.text.push_back(unitAt(end++));
  // Text after a NUL would be cut off by every reader of a C string, and the rest names
  // another folder. NULs alone after the text are only padding.
  for (std::size_t i = end; i < units; ++i) {
    if (unitAt(i) != u'\0') {
      out.text.clear();
      return out;
    }
  }
  out.state = ERegistryTextState::Read;
  out.expandable = type == kRegistryTypeExpandText;
  return out;
}

}  // namespace pellorin
