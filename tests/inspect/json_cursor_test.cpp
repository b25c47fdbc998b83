// The strict JSON reader behind `history`: what it takes, the form it gives back, and how it
// tells a cut text from one that is not JSON.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "apps/inspect/json_cursor.h"

namespace pellorin {

namespace {

struct SCase {
  std::string text;
  EJsonFault fault;
  std::string canonical;  // with EJsonFault::None
};

TEST(JsonCursor, ReadsJsonStrictlyAndGivesItBackInOneForm) {
  const SCase cases[] = {
      {" {\"a\" : [ 1 , -0.5e+3 , true , false , null ] ,\t\"b\":{}}\r", EJsonFault::None,
       "{\"a\":[1,-0.5e+3,true,false,null],\"b\":{}}"},
      // Every code unit outside printable ASCII comes back as \uXXXX, as the plan command writes it.
      {"\"\\u00e9\xc3\xa9\\/\\n\\\"\\\\\"", EJsonFault::None, "\"\\u00e9\\u00e9/\\u000a\\u0022\\u005c\""},
      {"\"\xf0\x9f\x98\x80\"", EJsonFault::None, "\"\\ud83d\\ude00\""},
      // A lone surrogate of a Windows name, escaped or in the form the system's UTF-8 writer gives it.
      {"\"\\udc00\"", EJsonFault::None, "\"\\udc00\""},
      {"\"\xed\xa0\x80\"", EJsonFault::None, "\"\\ud800\""},
      {"[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]", EJsonFault::None, "[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]"},
      {"[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]", EJsonFault::TooDeep, ""},
      // Cut: the text ends inside a value.
      {"", EJsonFault::Cut, ""},
      {"{\"a\":1", EJsonFault::Cut, ""},
      {"{\"a\":1,", EJsonFault::Cut, ""},
      {"[tr", EJsonFault::Cut, ""},
      {"\"ab\\u00", EJsonFault::Cut, ""},
      {"\"a\xe2\x82", EJsonFault::Cut, ""},
      {"-", EJsonFault::Cut, ""},
      {"1.", EJsonFault::Cut, ""},
      {"1e+", EJsonFault::Cut, ""},
      // Not JSON.
      {"{\"a\":1}x", EJsonFault::Syntax, ""},
      {"{\"a\":1,}", EJsonFault::Syntax, ""},
      {"[1,]", EJsonFault::Syntax, ""},
      {"[,1]", EJsonFault::Syntax, ""},
      {"{\"a\" 1}", EJsonFault::Syntax, ""},
      {"{a:1}", EJsonFault::Syntax, ""},
      {"[1 2]", EJsonFault::Syntax, ""},
      {"01", EJsonFault::Syntax, ""},
      {"+1", EJsonFault::Syntax, ""},
      {".5", EJsonFault::Syntax, ""},
      {"1.e3", EJsonFault::Syntax, ""},
      {"nul!", EJsonFault::Syntax, ""},
      {"'a'", EJsonFault::Syntax, ""},
      {"\"a\tb\"", EJsonFault::Syntax, ""},
      {"\"\\x41\"", EJsonFault::Syntax, ""},
      {"\"\\u00g0\"", EJsonFault::Syntax, ""},
      {"\"\xc3\x28\"", EJsonFault::Syntax, ""},
      {"\"\xc0\xaf\"", EJsonFault::Syntax, ""},
      {"\"\xf4\x90\x80\x80\"", EJsonFault::Syntax, ""},
      {"\"a\xe2\x82\"", EJsonFault::Syntax, ""},
      {std::string("\"a\0b\"", 5), EJsonFault::Syntax, ""},
  };
  for (const SCase& c : cases) {
    std::string canonical;
    CJsonCursor cursor(c.text, &canonical);
    const bool read = cursor.Skip() && cursor.End();
    EXPECT_EQ(cursor.fault(), c.fault) << c.text;
    EXPECT_EQ(read, c.fault == EJsonFault::None) << c.text;
    if (read) {
      EXPECT_EQ(canonical, c.canonical) << c.text;
    }
  }
}

TEST(JsonCursor, NumbersAreReadAsTheKindAskedForAndOnlyInRange) {
  struct SNumber {
    const char* text;
    bool integer;  // ReadInteger succeeds
    std::int64_t value;
    bool count;  // ReadCount succeeds
    std::uint64_t countValue;
  };
  const SNumber numbers[] = {
      {"0", true, 0, true, 0},
      {"-0", true, 0, true, 0},
      {"9223372036854775807", true, INT64_MAX, true, 9223372036854775807u},
      {"-9223372036854775808", true, INT64_MIN, false, 0},
      {"9223372036854775808", false, 0, true, 9223372036854775808u},
      {"18446744073709551615", false, 0, true, UINT64_MAX},
      {"18446744073709551616", false, 0, false, 0},
      {"-1", true, -1, false, 0},
      {"1.0", false, 0, false, 0},
      {"1e3", false, 0, false, 0},
      {"\"1\"", false, 0, false, 0},
      {"null", false, 0, false, 0},
  };
  for (const SNumber& n : numbers) {
    std::int64_t value = 7;
    CJsonCursor asInteger(n.text, nullptr);
    EXPECT_EQ(asInteger.ReadInteger(value), n.integer) << n.text;
    if (n.integer) {
      EXPECT_EQ(value, n.value) << n.text;
    } else {
      EXPECT_EQ(asInteger.fault(), EJsonFault::Unexpected) << n.text;
    }
    std::uint64_t count = 7;
    CJsonCursor asCount(n.text, nullptr);
    EXPECT_EQ(asCount.ReadCount(count), n.count) << n.text;
    if (n.count) {
      EXPECT_EQ(count, n.countValue) << n.text;
    }
  }
}

TEST(JsonCursor, TheFirstFaultSticks) {
  CJsonCursor cursor("[1,x,2]", nullptr);
  std::int64_t value = 0;
  ASSERT_TRUE(cursor.BeginArray());
  ASSERT_TRUE(cursor.NextItem());
  ASSERT_TRUE(cursor.ReadInteger(value));
  ASSERT_TRUE(cursor.NextItem());
  EXPECT_FALSE(cursor.ReadInteger(value));
  EXPECT_EQ(cursor.fault(), EJsonFault::Syntax);
  EXPECT_EQ(cursor.faultAt(), 3u);
  EXPECT_FALSE(cursor.NextItem());
  EXPECT_FALSE(cursor.Skip());
  EXPECT_EQ(cursor.fault(), EJsonFault::Syntax);
  EXPECT_EQ(cursor.faultAt(), 3u);
}

}  // namespace

}  // namespace pellorin
