#include "platform/text/registry_text.h"

namespace pellorin {

std::u16string TextFromRegistryValue(std::uint32_t type, const unsigned char* bytes, std::size_t byteCount,
                                     std::size_t capacity) {
  if (type != kRegistryTypeText && type != kRegistryTypeExpandText) return {};
  if (bytes == nullptr || byteCount == 0 || byteCount % 2 != 0 || byteCount / 2 > capacity) return {};
  const std::size_t units = byteCount / 2;
  auto unitAt = [bytes](std::size_t i) {
    return static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  };
  if (unitAt(units - 1) != u'\0') return {};
  std::u16string text;
  for (std::size_t i = 0; i < units && unitAt(i) != u'\0'; ++i) text.push_back(unitAt(i));
  return text;
}

}  // namespace pellorin
