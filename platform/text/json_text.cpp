#include "platform/text/json_text.h"

#include <charconv>

#include "platform/text/hex_text.h"
#include "platform/text/utf8.h"

namespace pellorin {

namespace {

// Every string in a value is valid UTF-8 (TextToJson, or the parser's checks); the handler only
// keeps a fault elsewhere from throwing.
constexpr auto kOnInvalidUtf8 = Json::error_handler_t::replace;

std::string Dump(const Json& value, bool ascii) { return value.dump(-1, ' ', ascii, kOnInvalidUtf8); }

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
  Json object = Json::object();
  object["text"] = Utf16ToUtf8(text);
  object["utf16"] = Utf16ToHex(text);
  return object;
}

bool TextFromJson(const Json& value, std::u16string& text, std::string* why) {
  if (value.is_string()) {
    std::u16string out;
    // The parser lets only well-formed UTF-8 into a string.
    if (!AppendWellFormedUtf8(value.get_ref<const std::string&>(), out, false)) return false;
    text = std::move(out);
    return true;
  }
  if (!value.is_object()) return false;
  const auto fault = [&](const char* words) {
    if (why != nullptr) *why = std::string("is the object form, but ") + words;
    return false;
  };
  const auto units = value.find("utf16");
  const auto shown = value.find("text");
  if (units == value.end() || !units->is_string() || shown == value.end() || !shown->is_string()) {
    return fault("lacks \"text\" or \"utf16\", or one is not a text");
  }
  std::u16string exact;
  if (!Utf16FromHex(units->get_ref<const std::string&>(), exact)) {
    return fault("its \"utf16\" is not 4 hexadecimal digits a unit");
  }
  if (IsValidUtf16(exact)) return fault("its text holds no lone surrogate: it is written as a string");
  if (shown->get_ref<const std::string&>() != Utf16ToUtf8(exact)) {
    return fault("its \"text\" is not the name its \"utf16\" gives");
  }
  text = std::move(exact);
  return true;
}

std::string AsciiJson(const Json& value) { return Dump(value, true); }
std::string Utf8Json(const Json& value) { return Dump(value, false); }

namespace {

// Appends `text` as a JSON string escaped as dump() escapes it without ensure_ascii: '"' and '\\'
// and the controls below 0x20 (\b \t \n \f \r by name, the others as \u00xx), nothing else.
// False, with nothing appended, when `text` is not well-formed UTF-8: what dump() puts in place
// of such bytes is its own rule.
bool AppendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  const std::size_t start = out.size();
  out.push_back('"');
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t plain = 0;  // the first byte not yet appended
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char b = bytes[i];
    if (b >= 0x80) {
      const std::size_t length = Utf8SequenceLength(bytes + i, text.size() - i);
      char32_t codePoint = 0;
      if (length == 0 || !DecodeUtf8Sequence(bytes + i, length, &codePoint) || IsSurrogate(codePoint)) {
        out.resize(start);
        return false;
      }
      i += length;
      continue;
    }
    if (b >= 0x20 && b != '"' && b != '\\') {
      ++i;
      continue;
    }
    out.append(text.substr(plain, i - plain));
    switch (b) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default:
        out += "\\u00";
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 0xF]);
        break;
    }
    plain = ++i;
  }
  out.append(text.substr(plain));
  out.push_back('"');
  return true;
}

template <class Integer>
void AppendInteger(std::string& out, Integer n) {
  char digits[24];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, n);
  out.append(digits, end.ptr);
}

}  // namespace

std::string_view CUtf8JsonPrinter::Print(const Json& value) {
  text_.clear();
  PrintValue(value);
  return text_;
}

void CUtf8JsonPrinter::PrintValue(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: text_ += "null"; return;
    case Json::value_t::boolean: text_ += value.get<bool>() ? "true" : "false"; return;
    case Json::value_t::number_integer: AppendInteger(text_, value.get<std::int64_t>()); return;
    case Json::value_t::number_unsigned: AppendInteger(text_, value.get<std::uint64_t>()); return;
    case Json::value_t::string: PrintString(value.get_ref<const std::string&>(), &value); return;
    case Json::value_t::object: {
      text_.push_back('{');
      bool first = true;
      for (const auto& [key, member] : value.get_ref<const Json::object_t&>()) {
        if (!first) text_.push_back(',');
        first = false;
        PrintString(key, nullptr);
        text_.push_back(':');
        PrintValue(member);
      }
      text_.push_back('}');
      return;
    }
    case Json::value_t::array: {
      text_.push_back('[');
      bool first = true;
      for (const Json& item : value.get_ref<const Json::array_t&>()) {
        if (!first) text_.push_back(',');
        first = false;
        PrintValue(item);
      }
      text_.push_back(']');
      return;
    }
    default:
      // A number with a fraction (the library's shortest form), binary, discarded: rare in a
      // journal, and printed exactly as dump() prints them.
      text_ += Dump(value, false);
      return;
  }
}

void CUtf8JsonPrinter::PrintString(const std::string& text, const Json* value) {
  if (AppendJsonString(text_, text)) return;
  text_ += value != nullptr ? Dump(*value, false) : Dump(Json(text), false);
}

}  // namespace pellorin
