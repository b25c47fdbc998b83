// The configuration module's side of the scrambled recipient: 255 characters (the recipient,
// then NULs) as 510 lower-case hex digits, pair i XORed with (i * step) mod 256.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The build's scramble step, the same one Crashpost decodes with (PELLORIN_RECIPIENT_STEP).
extern const std::uint8_t kEncoderScrambleStep;

// Nothing when the recipient cannot be carried: longer than 255 characters, holding a NUL, or
// holding a character above U+00FF.
std::optional<std::u16string> EncodeRecipient(std::u16string_view recipient, std::uint8_t step);
