// The rule for a registry text value, kept apart from the registry calls so that both
// builds test it: what RegQueryValueExW delivered (type and bytes) -> the text, or empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pellorin {

// The value types a text may have (REG_SZ, REG_EXPAND_SZ in <winnt.h>).
inline constexpr std::uint32_t kRegistryTypeText = 1;
inline constexpr std::uint32_t kRegistryTypeExpandText = 2;

// A usable value is a text type with an even, non-zero byte count whose last code unit is
// NUL, and that fits `capacity` characters (NUL included). Environment references stay as
// they are. The text ends at its first NUL, as every caller of a C string would see it.
// Anything else reads as empty.
std::u16string TextFromRegistryValue(std::uint32_t type, const unsigned char* bytes, std::size_t byteCount,
                                     std::size_t capacity);

}  // namespace pellorin
