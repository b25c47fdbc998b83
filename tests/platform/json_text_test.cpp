#include "platform/text/json_text.h"

#include <gtest/gtest.h>

#include <string>

namespace pellorin {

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
  };
  CUtf8JsonPrinter printer;
  for (int round = 0; round < 2; ++round) {
    for (const Json& value : values) EXPECT_EQ(printer.Print(value), Utf8Json(value)) << Utf8Json(value);
  }
}

}  // namespace pellorin
