#include "platform/code_page.h"

#include <gtest/gtest.h>

#include <string>

namespace pellorin {

TEST(CodePage, AsciiRoundTrips) {
  EXPECT_EQ(AnsiBytesToWide("abc"), u"abc");
  char buf[8];
  ASSERT_EQ(WideToAnsiBytes(u"abc", buf, sizeof buf), 3u);
  EXPECT_EQ(std::string(buf, 3), "abc");
}

TEST(CodePage, TooSmallBufferFails) {
  char buf[2];
  EXPECT_EQ(WideToAnsiBytes(u"abc", buf, sizeof buf), 0u);
}

// The Windows build reads the thread's ANSI code page: 1252 under C.UTF-8, 936 under zh_CN.
TEST(CodePage, NarrowTextOfTheActiveCodePage) {
  char buf[8];
  if (AnsiCodePage() == 936) {
    EXPECT_EQ(AnsiBytesToWide("\xD6\xD0"), u"\u4E2D");
    ASSERT_EQ(WideToAnsiBytes(u"\u4E2D", buf, sizeof buf), 2u);
    EXPECT_EQ(std::string(buf, 2), "\xD6\xD0");
  } else {
    ASSERT_EQ(AnsiCodePage(), 1252u);
    EXPECT_EQ(AnsiBytesToWide("\x80\x81\xE9"), u"\u20AC\u0081\u00E9");
    ASSERT_EQ(WideToAnsiBytes(u"\u20AC\u4E2D", buf, sizeof buf), 2u);
    EXPECT_EQ(std::string(buf, 2), "\x80?");
  }
}

}  // namespace pellorin
