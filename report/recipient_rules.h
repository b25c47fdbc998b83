// Where a report goes: the recipient that the configuration module supplies, in the clear or
// in its 510-character scrambled form. Portable, so the rules are tested natively too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pellorin {

// Key byte of pair i is (i * step) mod 256. Crashpost and the configuration module's encoder
// must agree on it; the build sets it (PELLORIN_RECIPIENT_STEP).
extern const std::uint8_t kRecipientScrambleStep;
// Used whenever the configuration gives no usable recipient (PELLORIN_SUPPORT_ADDRESS).
extern const char16_t* const kDefaultSupportAddress;

inline constexpr std::size_t kRecipientBufferChars = 1024;
inline constexpr std::size_t kPlainRecipientMaxChars = 100;
inline constexpr std::size_t kScrambledRecipientChars = 510;

// Rewrites the NUL-terminated text in `buffer` in place with its decoded form; anything but
// 255 well-formed hex pairs empties the buffer.
void DecodeRecipient(char16_t* buffer, std::size_t capacity);
void DecodeRecipient(char16_t* buffer, std::size_t capacity, std::uint8_t step);

// The whole recipient rule for the value read from the configuration: used as it is up to 100
// characters, decoded when longer, the default address when that leaves nothing.
std::u16string RecipientFromConfigValue(std::u16string_view value);

}  // namespace pellorin
