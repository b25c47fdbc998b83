#include "links/number_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace pellorin {

namespace {

TEST(NumberText, ReadsLikeTheRuntimeConversions) {
  struct SCase {
    std::u16string text;
    std::uint32_t u32;
    std::int32_t i32;
    std::int64_t i64;
  };
  constexpr auto kI32Max = std::numeric_limits<std::int32_t>::max();
  constexpr auto kI32Min = std::numeric_limits<std::int32_t>::min();
  constexpr auto kI64Max = std::numeric_limits<std::int64_t>::max();
  constexpr auto kI64Min = std::numeric_limits<std::int64_t>::min();
  const SCase cases[] = {
      {u"", 0, 0, 0},
      {u"abc", 0, 0, 0},
      {u"-", 0, 0, 0},
      {u"+-1", 0, 0, 0},
      {u"42x7", 42, 42, 42},
      {u" \t\u3000\u00a0-7", 4294967289u, -7, -7},
      {u"\u0085""7", 0, 0, 0},        // not white space to the runtime
      {u"\uff17", 0, 0, 0},           // only ASCII digits count
      {u"4294967295", 4294967295u, kI32Max, 4294967295},
      {u"4294967296", 4294967295u, kI32Max, 4294967296},
      {u"-4294967296", 4294967295u, kI32Min, -4294967296},
      {u"2147483648", 2147483648u, kI32Max, 2147483648},
      {u"-2147483648", 2147483648u, kI32Min, -2147483648LL},
      {u"-2147483649", 2147483647u, kI32Min, -2147483649LL},
      {u"9223372036854775807", 4294967295u, kI32Max, kI64Max},
      {u"9223372036854775808", 4294967295u, kI32Max, kI64Max},
      {u"-9223372036854775808", 4294967295u, kI32Min, kI64Min},
      {u"-99999999999999999999", 4294967295u, kI32Min, kI64Min},
      {u"000000000000000000000000012", 12, 12, 12},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.text.begin(), c.text.end())));
    EXPECT_EQ(ReadUnsigned32(c.text), c.u32);
    EXPECT_EQ(ReadSigned32(c.text), c.i32);
    EXPECT_EQ(ReadSigned64(c.text), c.i64);
  }
}

TEST(NumberText, TrimsTheRuntimesWhiteSpace) {
  EXPECT_EQ(TrimWideSpace(u"\u3000\t a b\u2028\r\n"), u"a b");
  EXPECT_EQ(TrimWideSpace(u"\u200b\ufeffa\u0085"), u"\u200b\ufeffa\u0085");
  EXPECT_EQ(TrimWideSpace(u" \u00a0 "), u"");
}

}  // namespace

}  // namespace pellorin
