// JSON values of the system's records and tools, through nlohmann-json: the one value type, how
// UTF-16 text goes into it and comes back exactly, and the two ways a value is printed.
//
// A Windows file name is UTF-16 that need not be valid: it may hold a lone surrogate, which no
// JSON string can carry (a strict reader refuses the escape \udXXX on its own). Such text is
// an object instead, which every strict reader accepts:
//   valid text        "D:\\Temp\\a.tmp"
//   a lone surrogate  {"text":"D:\\Temp\\a\ufffd.tmp","utf16":"0044003a005c...d800002e0074006d0070"}
// "text" is the text with U+FFFD for each lone surrogate, for people; "utf16" its code units, 4
// hexadecimal digits each, gives the name back exactly.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace pellorin {

// Objects keep their members in the order written, so a record reads back as it was written.
using Json = nlohmann::ordered_json;

// True when every surrogate of `text` is half of a pair.
bool IsValidUtf16(std::u16string_view text);

// The text as a JSON string, or as the object above when it holds a lone surrogate.
Json TextToJson(std::u16string_view text);
// Either form back to the exact text; false for any other value. The object form is taken only
// as TextToJson makes it: "utf16" 4 hexadecimal digits per unit, units that hold a lone
// surrogate (valid text is a string, never the object), and a "text" that is what those units
// give. A "text" that says another name than its units would show people one file while the
// units name another. `why`, when given, gets the fault in words after a member's name ("is the
// object form, but ...") where the value is the object form; left alone otherwise.
bool TextFromJson(const Json& value, std::u16string& text, std::string* why = nullptr);

// The tools' form: one line without white space, plain ASCII (every other character as \uXXXX).
std::string AsciiJson(const Json& value);
// The journal's form: the same in UTF-8, which takes half the bytes of \uXXXX for most names.
std::string Utf8Json(const Json& value);

// Utf8Json for a writer of thousands of lines: one printer and its buffer, kept from line to
// line. Each Utf8Json call sets up a printer of its own (its output, a 512-byte indent buffer,
// the locale's separators) and grows a new string, which under Wine costs as much again as
// printing a short record. The library offers no public way to print into a kept buffer
// (dump() makes a new string; operator<< a new printer, and throws on text that is not UTF-8),
// so this one walks the value through the library's public accessors itself, and asks dump()
// only for what it does not print the same way by hand (numbers with a fraction, text that is
// not UTF-8).
class CUtf8JsonPrinter {
 public:
  CUtf8JsonPrinter() = default;
  CUtf8JsonPrinter(const CUtf8JsonPrinter&) = delete;
  CUtf8JsonPrinter& operator=(const CUtf8JsonPrinter&) = delete;

  // What Utf8Json(value) gives; valid until the next call.
  std::string_view Print(const Json& value);

 private:
  void PrintValue(const Json& value);
  void PrintString(const std::string& text, const Json* value);

  std::string text_;
};

}  // namespace pellorin
