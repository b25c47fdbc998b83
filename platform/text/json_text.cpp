#include "platform/text/json_text.h"

#include "platform/text/utf8.h"

namespace pellorin {

namespace {

constexpr char kHex[] = "0123456789abcdef";

bool UnitsFromHex(const std::string& digits, std::u16string& text) {
  if (digits.size() % 4 != 0) return false;
  std::u16string units;
  units.reserve(digits.size() / 4);
  for (std::size_t i = 0; i < digits.size(); i += 4) {
    unsigned unit = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const char c = digits[i + k];
      const int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (v < 0) return false;
      unit = (unit << 4) | static_cast<unsigned>(v);
    }
    units.push_back(static_cast<char16_t>(unit));
  }
  text = std::move(units);
  return true;
}

std::string Dump(const Json& value, bool ascii) {
  // Every string in a value is valid UTF-8 (TextToJson, or the parser's checks); the handler
  // only keeps a fault elsewhere from throwing.
  return value.dump(-1, ' ', ascii, nlohmann::detail::error_handler_t::replace);
}

}  // namespace

bool IsValidUtf16(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsSurrogate(text[i])) continue;
    if (!IsHighSurrogate(text[i]) || i + 1 == text.size() || !IsLowSurrogate(text[i + 1])) return false;
    ++i;
  }
  return true;
}

Json TextToJson(std::u16string_view text) {
  if (IsValidUtf16(text)) return Utf16ToUtf8(text);
  std::string units;
  units.reserve(text.size() * 4);
  for (const char16_t c : text) {
    for (int shift = 12; shift >= 0; shift -= 4) units.push_back(kHex[(c >> shift) & 0xF]);
  }
  Json object = Json::object();
  object["text"] = Utf16ToUtf8(text);
  object["utf16"] = std::move(units);
  return object;
}

bool TextFromJson(const Json& value, std::u16string& text) {
  if (value.is_string()) {
    std::u16string out;
    // The parser lets only well-formed UTF-8 into a string.
    if (!AppendWellFormedUtf8(value.get_ref<const std::string&>(), out, false)) return false;
    text = std::move(out);
    return true;
  }
  if (!value.is_object()) return false;
  const auto units = value.find("utf16");
  return units != value.end() && units->is_string() && UnitsFromHex(units->get_ref<const std::string&>(), text);
}

std::string AsciiJson(const Json& value) { return Dump(value, true); }
std::string Utf8Json(const Json& value) { return Dump(value, false); }

}  // namespace pellorin
