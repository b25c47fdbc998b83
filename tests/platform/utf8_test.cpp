#include "platform/text/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace pellorin {

// The host's file names take a replacement for each byte that starts nothing; purgelet-inspect
// refuses the whole line instead.
TEST(Utf8, WellFormedSequencesOnlyAndOneReplacementPerFaultyByte) {
  struct SCase {
    const char* name;
    std::string bytes;
    std::u16string replaced;  // with replaceFaults; the strict reading succeeds only without U+FFFD
  };
  const SCase cases[] = {
      {"ASCII and NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"two bytes", "\xC3\xA9", u"\u00E9"},
      {"three bytes", "\xE4\xB8\xAD", u"\u4E2D"},
      {"four bytes", "\xF0\x9F\x98\x80", u"\U0001F600"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"overlong", "\xC0\x80", u"\uFFFD\uFFFD"},
      {"overlong three bytes", "\xE0\x9F\xBF", u"\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"cut off", "\xE4\xB8", u"\uFFFD\uFFFD"},
      {"lead then ASCII", "\xE4\x41\x42", u"\uFFFDAB"},
      {"stray continuation", "\x80z", u"\uFFFDz"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::u16string replaced = u"<";
    EXPECT_TRUE(AppendWellFormedUtf8(c.bytes, replaced, true));
    EXPECT_EQ(replaced, u"<" + c.replaced);
    std::u16string strict;
    EXPECT_EQ(AppendWellFormedUtf8(c.bytes, strict, false), c.replaced.find(u'\uFFFD') == std::u16string::npos);
  }
}

}  // namespace pellorin
