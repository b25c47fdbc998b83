// The constant messages a link constructor throws to reject its fields. The factory catches
// them (and everything else) and returns null; nothing shows them to anyone.
#pragma once

namespace pellorin {

using LinkError = const char16_t*;

inline constexpr LinkError kNotAFileLink = u"not a file link";
inline constexpr LinkError kErrorHash = u"error hash";
inline constexpr LinkError kTooLargeFile = u"too large file";
inline constexpr LinkError kErrorDigit = u"error digit";
inline constexpr LinkError kBadPort = u"bad port";
inline constexpr LinkError kNameOrPathEmpty = u"name or path is empty";
inline constexpr LinkError kUrlEmpty = u"url is empty";

}  // namespace pellorin
