// The rule for a registry text value, kept apart from the registry calls so that both
// builds test it: what RegQueryValueExW delivered (type and bytes) -> the text, or why there
// is none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pellorin {

// The value types a text may have (REG_SZ, REG_EXPAND_SZ in <winnt.h>).
inline constexpr std::uint32_t kRegistryTypeText = 1;
inline constexpr std::uint32_t kRegistryTypeExpandText = 2;

// What reading one text value gave. Only Missing says that there is nothing to know; every
// other failure means a value is there that could not be used.
enum class ERegistryTextState {
  Read,             // a usable text
  Missing,          // no such value
  OtherType,        // neither REG_SZ nor REG_EXPAND_SZ
  Malformed,        // no bytes, an odd byte count, no terminating NUL, or text after a NUL
  TooLong,          // more than the buffer holds, as stored or once its references are expanded
  UnknownVariable,  // REG_EXPAND_SZ naming an environment variable that does not exist
  QueryFailed,      // the system refused the query (access denied, ...)
};

struct SRegistryText {
  ERegistryTextState state = ERegistryTextState::Missing;
  std::u16string text;      // when Read: up to its first NUL
  bool expandable = false;  // REG_EXPAND_SZ: its %references% are to be expanded
};

// A usable value is a text type with an even, non-zero byte count whose last code unit is
// NUL, with nothing but NULs after its first one, and that fits `capacity` characters (NUL
// included). References are not expanded here.
SRegistryText TextFromRegistryValue(std::uint32_t type, const unsigned char* bytes, std::size_t byteCount,
                                    std::size_t capacity);

// The names of the %references% in `text`, as the system's expansion finds them: a '%', a
// non-empty name, a '%'. A name that turns out not to be a variable leaves its closing '%'
// free to open the next reference. `isVariable` says whether a name is set.
template <typename IsVariable>
bool AllReferencesKnown(std::u16string_view text, IsVariable isVariable) {
  std::size_t i = text.find(u'%');
  while (i != std::u16string_view::npos) {
    const std::size_t close = text.find(u'%', i + 1);
    if (close == std::u16string_view::npos) return true;
    const std::u16string_view name = text.substr(i + 1, close - i - 1);
    if (name.empty()) {
      i = text.find(u'%', close + 1);
    } else if (isVariable(std::u16string(name))) {
      i = text.find(u'%', close + 1);
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace pellorin
