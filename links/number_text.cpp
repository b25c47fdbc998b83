#include "links/number_text.h"

#include <limits>

namespace pellorin {

namespace {

struct SDigits {
  bool negative = false;
  bool overflow = false;  // the magnitude passed `limit`
  std::uint64_t magnitude = 0;
};

// Sign and digits after leading white space; the magnitude saturates just past `limit`.
SDigits ReadDigits(std::u16string_view text, std::uint64_t limit) {
  SDigits d;
  std::size_t i = 0;
  while (i < text.size() && IsWideSpace(text[i])) ++i;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    d.negative = text[i] == u'-';
    ++i;
  }
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    if (d.overflow) continue;
    const std::uint64_t digit = text[i] - u'0';
    if (d.magnitude > (limit - digit) / 10) {
      d.overflow = true;
    } else {
      d.magnitude = d.magnitude * 10 + digit;
    }
  }
  return d;
}

}  // namespace

bool IsWideSpace(char16_t c) {
  if (c <= 0x20) return c == 0x20 || (c >= 0x09 && c <= 0x0D);
  if (c < 0xA0) return false;
  return c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
         c == 0x202F || c == 0x205F || c == 0x3000;
}

std::u16string_view TrimWideSpace(std::u16string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsWideSpace(text[begin])) ++begin;
  while (end > begin && IsWideSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

std::uint32_t ReadUnsigned32(std::u16string_view text) {
  const SDigits d = ReadDigits(text, std::numeric_limits<std::uint32_t>::max());
  if (d.overflow) return std::numeric_limits<std::uint32_t>::max();
  const auto value = static_cast<std::uint32_t>(d.magnitude);
  return d.negative ? static_cast<std::uint32_t>(0u - value) : value;
}

std::int32_t ReadSigned32(std::u16string_view text) {
  constexpr std::uint64_t kMaxMagnitude = std::uint64_t{1} << 31;  // |INT32_MIN|
  const SDigits d = ReadDigits(text, kMaxMagnitude);
  if (d.negative) {
    if (d.overflow) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(-static_cast<std::int64_t>(d.magnitude));
  }
  if (d.overflow || d.magnitude > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(d.magnitude);
}

std::int64_t ReadSigned64(std::u16string_view text) {
  constexpr std::uint64_t kMaxMagnitude = std::uint64_t{1} << 63;  // |INT64_MIN|
  const SDigits d = ReadDigits(text, kMaxMagnitude);
  if (d.negative) {
    if (d.overflow || d.magnitude == kMaxMagnitude) return std::numeric_limits<std::int64_t>::min();
    return -static_cast<std::int64_t>(d.magnitude);
  }
  if (d.overflow || d.magnitude > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
    return std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(d.magnitude);
}

}  // namespace pellorin
