#include "platform/text/json_text.h"

#include "platform/text/hex_text.h"
#include "platform/text/utf8.h"

namespace pellorin {

namespace {

// Every string in a value is valid UTF-8 (TextToJson, or the parser's checks); the handler only
// keeps a fault elsewhere from throwing.
constexpr auto kOnInvalidUtf8 = nlohmann::detail::error_handler_t::replace;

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
  return units != value.end() && units->is_string() && Utf16FromHex(units->get_ref<const std::string&>(), text);
}

std::string AsciiJson(const Json& value) { return Dump(value, true); }
std::string Utf8Json(const Json& value) { return Dump(value, false); }

// The library's own printer, the one dump() sets up for each call, kept instead; printing into it
// as dump(-1, ' ', false, kOnInvalidUtf8) does: no indent, no escapes beyond JSON's own.
struct CUtf8JsonPrinter::SPrinter {
  std::string text;
  nlohmann::detail::serializer<Json> printer{nlohmann::detail::output_adapter<char>(text), ' ', kOnInvalidUtf8};
};

CUtf8JsonPrinter::CUtf8JsonPrinter() : printer_(std::make_unique<SPrinter>()) {}
CUtf8JsonPrinter::~CUtf8JsonPrinter() = default;

std::string_view CUtf8JsonPrinter::Print(const Json& value) {
  printer_->text.clear();
  printer_->printer.dump(value, false, false, 0);
  return printer_->text;
}

}  // namespace pellorin
