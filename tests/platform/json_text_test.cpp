#include "platform/text/json_text.h"

#include <gtest/gtest.h>

#include <string>

namespace pellorin {

// Text comes back from a string, or from the object form exactly as TextToJson makes it: for a
// lone surrogate, its units, and beside them the text they give. Any other object would let a
// record show people one name and name another file.
TEST(JsonText, TheObjectFormOnlyForALoneSurrogateAndItsTextFromItsUnits) {
  const std::u16string lone = std::u16string(u"a") + char16_t(0xD800) + u".tmp";
  const struct {
    const char* json;
    bool read;
    std::u16string text;  // when read
    const char* why;      // a part of the reason, when the object form is refused
  } cases[] = {
      {R"("D:\\Temp\\a.tmp")", true, u"D:\\Temp\\a.tmp", ""},
      {R"({"text":"a\ufffd.tmp","utf16":"0061d800002e0074006d0070"})", true, lone, ""},
      {R"({"utf16":"0061d800002e0074006d0070","text":"a\ufffd.tmp","later":1})", true, lone, ""},
      {R"({"text":"harmless.tmp","utf16":"0061d800002e0074006d0070"})", false, u"",
       "its \"text\" is not the name its \"utf16\" gives"},
      {R"({"text":"a\ufffd.tmp","utf16":"0061D800002E0074006D0070"})", true, lone, ""},
      {R"({"text":"a.tmp","utf16":"0061002e0074006d0070"})", false, u"", "holds no lone surrogate"},
      {R"({"utf16":"0061d800002e0074006d0070"})", false, u"", "lacks \"text\" or \"utf16\""},
      {R"({"text":"a\ufffd.tmp","utf16":"0061d80"})", false, u"", "not 4 hexadecimal digits a unit"},
      {R"({"text":"a\ufffd.tmp","utf16":"0061d8zz"})", false, u"", "not 4 hexadecimal digits a unit"},
      {R"({"text":1,"utf16":"d800"})", false, u"", "one is not a text"},
      {R"(["a"])", false, u"", ""},
      {"7", false, u"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    std::u16string text = u"before";
    std::string why;
    EXPECT_EQ(TextFromJson(Json::parse(c.json), text, &why), c.read);
    EXPECT_EQ(text, c.read ? c.text : u"before");
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
    if (std::string(c.why).empty()) {
      EXPECT_EQ(why, "");
    }
  }
}

// The kept printer prints each value as Utf8Json does, whatever it printed before: a long line
// then a short one, text that is not UTF-8, nested values, a name with a lone surrogate.
TEST(Utf8JsonPrinter, PrintsWhatUtf8JsonGivesLineAfterLine) {
  const Json values[] = {
      Json::parse(R"({"time":1,"pass":"1-2","name":"\u96fb\u5f71 with \"quotes\" and \\ and \n","size":18446744073709551615})"),
      Json::parse(R"({"a":[1,-2,3.5,null,true,{"b":[]}],"c":{}})"),
      Json(std::string("bad \xC3 byte")),
      Json(nullptr),
      TextToJson(std::u16string(u"a") + char16_t(0xD800) + u".tmp"),
      Json::object(),
      // Every control the library names, the others by number, DEL and '/' as they are.
      Json(std::string("\b\f\t\r\n\x01\x1f\x7f/ \xe2\x82\xac\xf0\x9f\x98\x80")),
      // Not UTF-8 the way the library sees it: an encoded surrogate, an overlong form, a cut
      // sequence, in a value and in a key.
      [] {
        Json object = Json::object();
        object[std::string("bad \xed\xa0\x80 \xc0\xaf \xe2\x82")] = std::string("\xf4\x90\x80\x80 and \xff");
        return object;
      }(),
      Json::parse(R"([9223372036854775807,-9223372036854775808,0,-0.5,1e30,1500.0,[],[[{}]],false])"),
  };
  CUtf8JsonPrinter printer;
  for (int round = 0; round < 2; ++round) {
    for (const Json& value : values) EXPECT_EQ(printer.Print(value), Utf8Json(value)) << Utf8Json(value);
  }
}

}  // namespace pellorin
