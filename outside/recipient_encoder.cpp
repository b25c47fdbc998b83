#include "outside/recipient_encoder.h"

#ifndef PELLORIN_RECIPIENT_STEP
#error "PELLORIN_RECIPIENT_STEP must come from the build, so encoder and decoder agree"
#endif

const std::uint8_t kEncoderScrambleStep = static_cast<std::uint8_t>(PELLORIN_RECIPIENT_STEP);

std::optional<std::u16string> EncodeRecipient(std::u16string_view recipient, std::uint8_t step) {
  constexpr std::size_t kChars = 255;
  if (recipient.size() > kChars) return std::nullopt;
  static constexpr char16_t kHex[] = u"0123456789abcdef";
  std::u16string out;
  out.reserve(2 * kChars);
  for (std::size_t i = 0; i < kChars; ++i) {
    const char16_t c = i < recipient.size() ? recipient[i] : u'\0';
    if (c > 0xFF || (c == u'\0' && i < recipient.size())) return std::nullopt;
    const unsigned byte = (c ^ (i * step)) & 0xFFu;
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
  }
  return out;
}
