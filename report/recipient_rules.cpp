#include "report/recipient_rules.h"

#include <algorithm>
#include <optional>

#ifndef PELLORIN_RECIPIENT_STEP
#define PELLORIN_RECIPIENT_STEP 0x3D
#endif
#ifndef PELLORIN_SUPPORT_ADDRESS
#define PELLORIN_SUPPORT_ADDRESS "support@trumvale.invalid"
#endif

#define PELLORIN_U16(s) u"" s

namespace pellorin {

const std::uint8_t kRecipientScrambleStep = static_cast<std::uint8_t>(PELLORIN_RECIPIENT_STEP);
const char16_t* const kDefaultSupportAddress = PELLORIN_U16(PELLORIN_SUPPORT_ADDRESS);

namespace {

std::optional<unsigned> HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return std::nullopt;
}

// The decoded characters all lie in 0..255, so the white space that can trail them is the
// Latin-1 part of Unicode's White_Space set; a fixed set keeps the rule independent of locale.
bool IsTrailingSpace(char16_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0;
}

std::size_t TextLength(const char16_t* buffer, std::size_t capacity) {
  return static_cast<std::size_t>(std::find(buffer, buffer + capacity, u'\0') - buffer);
}

}  // namespace

void DecodeRecipient(char16_t* buffer, std::size_t capacity) {
  DecodeRecipient(buffer, capacity, kRecipientScrambleStep);
}

void DecodeRecipient(char16_t* buffer, std::size_t capacity, std::uint8_t step) {
  if (buffer == nullptr || capacity == 0) return;
  const std::size_t length = TextLength(buffer, capacity);
  std::u16string decoded;
  if (length == kScrambledRecipientChars) {
    decoded.reserve(kScrambledRecipientChars / 2);
    for (std::size_t i = 0; i < kScrambledRecipientChars / 2; ++i) {
      const auto high = HexDigit(buffer[2 * i]);
      const auto low = HexDigit(buffer[2 * i + 1]);
      // A pair that is not two hex digits makes the whole value unusable.
      if (!high || !low) {
        decoded.clear();
        break;
      }
      const unsigned key = (static_cast<unsigned>(i) * step) & 0xFFu;
      decoded.push_back(static_cast<char16_t>(((*high << 4) | *low) ^ key));
    }
  }
  decoded.resize(std::min(decoded.find(u'\0'), decoded.size()));
  while (!decoded.empty() && IsTrailingSpace(decoded.back())) decoded.pop_back();

  std::fill(buffer, buffer + capacity, u'\0');
  const std::size_t n = std::min(decoded.size(), capacity - 1);
  std::copy_n(decoded.begin(), n, buffer);
}

std::u16string RecipientFromConfigValue(std::u16string_view value) {
  char16_t buffer[kRecipientBufferChars] = {};
  const std::size_t n = std::min(value.size(), kRecipientBufferChars - 1);
  std::copy_n(value.begin(), n, buffer);
  if (TextLength(buffer, kRecipientBufferChars) > kPlainRecipientMaxChars) {
    DecodeRecipient(buffer, kRecipientBufferChars);
  }
  if (buffer[0] == u'\0') return kDefaultSupportAddress;
  return std::u16string(buffer, TextLength(buffer, kRecipientBufferChars));
}

}  // namespace pellorin
