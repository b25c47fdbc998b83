/*
 * Fixes the conversions between UTF-16 text, percent escapes, UTF-8 and the ANSI code page, mostly
 * through tables of inputs and exact results. Percent decoding turns an escape into one unit from
 * 0 to 0xFF, and OptionalUtf8FromText then reads such units as bytes and joins them if they are
 * valid UTF-8. Unpaired surrogates are let through in both directions, so file names that hold
 * them survive a round trip. The last two tests depend on the active code page and choose their
 * expectations by it.
 */
#include "codec/text_codecs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/code_page.h"

namespace pellorin {

namespace {

using namespace std::string_literals;

std::string Hex(std::string_view bytes) {
  static const char* kDigits = "0123456789ABCDEF";
  std::string out;
  // Taken as unsigned, because a signed char of 0x80 or more would give a negative index after the
  // shift.
  for (unsigned char b : bytes) {
    if (!out.empty()) out += ' ';
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

// Returns the decoded text and hands the raw return value back through result. UTF-8 yields at
// most one unit a byte, so a buffer one larger than the input cannot fill up and hide an error. A
// negative result becomes an empty text.
std::u16string Decode(std::string_view bytes, std::ptrdiff_t* result) {
  std::u16string out(bytes.size() + 1, u'\xFFFF');
  *result = Utf8DecodeStrict(bytes.data(), bytes.size(), out.data(), out.size());
  out.resize(*result < 0 ? 0 : static_cast<std::size_t>(*result));
  return out;
}

}  // namespace

TEST(TextCodecs, HexDigitsAreExactlyTheTwentyTwoAsciiOnes) {
  struct Case { char16_t c; int value; };  // -1: not a digit
  // The refused characters include the direct neighbours of the three digit ranges: '/' and ':',
  // '@' and 'G', '`' and 'g'. A range that is one too wide shows up here.
  const Case cases[] = {
      {u'0', 0}, {u'9', 9}, {u'a', 10}, {u'f', 15}, {u'A', 10}, {u'F', 15},
      {u'G', -1}, {u'g', -1}, {u' ', -1}, {u'/', -1}, {u':', -1}, {u'@', -1}, {u'`', -1},
      {u'\xFF10', -1},  // full-width digit zero
      {u'\x0130', -1},  // low byte is '0': the whole unit counts
      {u'\0', -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.c));
    EXPECT_EQ(IsHexChar(c.c), c.value >= 0);
    EXPECT_EQ(HexDigitValue(c.c), c.value);
  }
}

TEST(TextCodecs, PercentDecodeUndoesOnlyCompleteEscapes) {
  struct Case { std::u16string in, out; };
  // In "%%41" the first '%' is followed by "%4", which is no pair of digits, so it stays and the
  // scan goes on to the second, which gives 'A'. "%e4%B8%ad" comes out as three separate units;
  // joining them is left to OptionalUtf8FromText.
  const Case cases[] = {
      {u"", u""},
      {u"abc%", u"abc%"},
      {u"a%4", u"a%4"},
      {u"%G1", u"%G1"},
      {u"%4G", u"%4G"},
      {u"%%41", u"%A"},
      {u"%41%42", u"AB"},
      {u"%41", u"A"},          // an escape right at the end still counts
      {u"a+b", u"a+b"},
      {u"x%00y", u"x\0y"s},
      {u"%e4%B8%ad", u"\u00E4\u00B8\u00AD"},
      {u"%\xFF10\xFF10", u"%\xFF10\xFF10"},
      {u"%FF", u"\u00FF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.in.begin(), c.in.end()));
    EXPECT_EQ(PercentDecode(c.in), c.out);
  }
}

TEST(TextCodecs, DecodedEscapesOfUtf8BecomeText) {
  EXPECT_EQ(OptionalUtf8FromText(PercentDecode(u"%E4%B8%AD")), u"\u4E2D");
  EXPECT_EQ(OptionalUtf8FromText(PercentDecode(u"%C3%A9")), u"\u00E9");
  EXPECT_EQ(OptionalUtf8FromText(PercentDecode(u"a%F0%9F%98%80")), u"a\U0001F600");
  EXPECT_EQ(OptionalUtf8FromText(PercentDecode(u"a%00b")), u"a\0b"s);  // valid UTF-8 keeps its zero
}

TEST(TextCodecs, OptionalUtf8FromTextLeavesRealTextAlone) {
  EXPECT_EQ(OptionalUtf8FromText(u"\u4E2D"), u"\u4E2D");
  // The first two units alone would read as UTF-8 for U+00E9, but U+4E2D does not fit in a byte,
  // so the text as a whole is taken as real text and kept.
  EXPECT_EQ(OptionalUtf8FromText(u"\u00C3\u00A9\u4E2D"), u"\u00C3\u00A9\u4E2D");
  EXPECT_EQ(OptionalUtf8FromText(u""), u"");
  EXPECT_EQ(OptionalUtf8FromText(u"plain.txt"), u"plain.txt");
}

TEST(TextCodecs, OptionalUtf8FromBytesFallsBackToNarrowTextUpToTheFirstZero) {
  EXPECT_EQ(OptionalUtf8FromBytes(""), u"");
  EXPECT_EQ(OptionalUtf8FromBytes("\xE4\xB8\xAD"), u"\u4E2D");
  EXPECT_EQ(OptionalUtf8FromBytes("ab\0\x80"s), u"ab");  // invalid after the zero
  EXPECT_EQ(OptionalUtf8FromBytes("\0\x80"s), u"");
}

TEST(TextCodecs, PercentEncodeUtf8EscapesOnlyDeleteAndNonAscii) {
  struct Case { std::u16string in, out; };
  // A '%' in the input is not escaped, so a literal "%41" looks like an escape afterwards and
  // PercentDecode would turn it into 'A'. The unpaired 0xD800 is written as the three bytes of its
  // own value.
  const Case cases[] = {
      {u"My File|100%.txt", u"My File|100%.txt"},
      {u"/a:b?c", u"/a:b?c"},
      {u"\u00E9", u"%C3%A9"},
      {u"\u007F", u"%7F"},
      {u"\u4E2D", u"%E4%B8%AD"},
      {u"\U0001F600", u"%F0%9F%98%80"},
      {u"\xD800", u"%ED%A0%80"},
      {u"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(PercentEncodeUtf8(c.in), c.out);
}

TEST(TextCodecs, Utf8EncodeKeepsUnpairedSurrogatesAsTheirOwnValue) {
  struct Case { std::u16string in; std::string bytes; };
  // The values sit at the edges of the sequence lengths: 0x80 and 0x7FF for two bytes, 0x800 and
  // 0xFFFF for three. The pair D83D DE00 is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, four bytes,
  // and DBFF DFFF is the highest code point, 0x10FFFF.
  const Case cases[] = {
      {u"A", "41"},
      {u"\u0080\u07FF", "C2 80 DF BF"},
      {u"\u0800\uFFFF", "E0 A0 80 EF BF BF"},
      {u"\xD800", "ED A0 80"},
      {u"\xD800" u"A", "ED A0 80 41"},
      {u"\xD800\xD800", "ED A0 80 ED A0 80"},
      {u"\xDC00\xD800", "ED B0 80 ED A0 80"},  // low before high is no pair
      {u"\xD83D\xDE00", "F0 9F 98 80"},
      {u"\xDBFF\xDFFF", "F4 8F BF BF"},
      {u"a\0b"s, "61 00 62"},
  };
  for (const Case& c : cases) {
    // The first call has no buffer and returns the size needed; the second must fill exactly that
    // many bytes, with no terminator counted.
    const std::size_t need = Utf8Encode(c.in.data(), c.in.size(), nullptr, 0);
    std::string out(need, '\0');
    ASSERT_EQ(Utf8Encode(c.in.data(), c.in.size(), out.data(), out.size()), need);
    EXPECT_EQ(Hex(out), c.bytes);
    EXPECT_EQ(Hex(ToUtf8Text(c.in)), c.bytes);
  }
  EXPECT_EQ(Utf8Encode(u"", 0, nullptr, 0), 0u);
  EXPECT_EQ(ToUtf8Text(u""), "");
}

TEST(TextCodecs, Utf8EncodeFailsWholeWhenASequenceDoesNotFit) {
  char buf[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(Utf8Encode(u"\u4E2D", 1, buf, 2), 0u);
  // The text needs 1 + 1 + 3 = 5 bytes and has 4. The result is 0, as for empty input, so a caller
  // has to tell the two apart by the input length.
  EXPECT_EQ(Utf8Encode(u"ab\u4E2D", 3, buf, 4), 0u);
  EXPECT_EQ(std::string(buf, 2), "ab");  // what fitted stays
  EXPECT_EQ(Utf8Encode(u"\xD83D\xDE00", 2, buf, 3), 0u);
  EXPECT_EQ(Utf8Encode(u"\xD83D\xDE00", 2, buf, 4), 4u);
}

TEST(TextCodecs, Utf8DecodeStrictRejectsOverlongOutOfRangeAndCutForms) {
  struct Case { std::string bytes; std::ptrdiff_t result; std::u16string text; };
  // C0 80, E0 9F BF and F0 8F BF BF spell 0, 0x7FF and 0xFFFF in more bytes than needed, and F4 90
  // 80 80 would be 0x110000. ED A0 80 is accepted despite the strictness, because Utf8Encode
  // writes unpaired surrogates that way. The result counts units, so a four-byte sequence gives 2.
  const Case cases[] = {
      {"\xC0\x80", -1, u""},
      {"\xC1\xBF", -1, u""},
      {"\xE0\x9F\xBF", -1, u""},
      {"\xF0\x8F\xBF\xBF", -1, u""},
      {"\xF4\x90\x80\x80", -1, u""},
      {"\xF5\x80\x80\x80", -1, u""},
      {"\xF8\x88\x80\x80\x80", -1, u""},
      {"\x80", -1, u""},
      {"A\xBF", -1, u""},
      {"\xE4\xB8", -1, u""},
      {"\xE4\x41\xAD", -1, u""},
      {"\xC3\xA9", 1, u"\u00E9"},
      {"\xE0\xA0\x80", 1, u"\u0800"},
      {"\xED\xA0\x80", 1, u"\xD800"},
      {"\xF0\x90\x80\x80", 2, u"\xD800\xDC00"},
      {"\xF4\x8F\xBF\xBF", 2, u"\xDBFF\xDFFF"},
      {"A\0B"s, 3, u"A\0B"s},
      {"", 0, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Hex(c.bytes));
    std::ptrdiff_t result;
    const std::u16string text = Decode(c.bytes, &result);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(text, c.text);
  }
}

TEST(TextCodecs, Utf8DecodeStrictStopsQuietlyWhenTheOutputIsFull) {
  char16_t out[2] = {};
  EXPECT_EQ(Utf8DecodeStrict("ABC", 3, out, 2), 2);
  EXPECT_EQ(Utf8DecodeStrict("A\xF0\x90\x80\x80", 5, out, 2), 1);  // no room for the pair
  // A result that is not negative therefore vouches for the decoded part alone, not for input left
  // over when the output filled up.
  EXPECT_EQ(Utf8DecodeStrict("AB\x80", 3, out, 2), 2);             // the bad byte is never reached
}

TEST(TextCodecs, Utf8DecodeOrLatin1CopiesBytesUpToAndIncludingTheFirstZero) {
  char16_t out[8];
  // 0xE9 starts a three-byte sequence that the zero breaks off, so the bytes are copied one to
  // one. The count of 3 includes the zero; the 'B' behind it is dropped.
  EXPECT_EQ(Utf8DecodeOrLatin1("A\xE9\0B"s.data(), 4, out, 8), 3);
  EXPECT_EQ(std::u16string(out, 3), u"A\u00E9\0"s);
  EXPECT_EQ(Utf8DecodeOrLatin1("\xC3\xA9", 2, out, 8), 1);
  EXPECT_EQ(out[0], u'\u00E9');
  EXPECT_EQ(Utf8DecodeOrLatin1("\xFF\xFE\xFD", 3, out, 2), 2);
  EXPECT_EQ(std::u16string(out, 2), u"\u00FF\u00FE");
}

TEST(TextCodecs, EveryTextSurvivesEncodeThenDecode) {
  const std::u16string texts[] = {
      u"plain", u"\u00E9\u4E2D\U0001F600", u"\xD800", u"\xDFFF" u"a", u"\xD800\xD800\xDC00", u"x\0y"s,
  };
  for (const std::u16string& t : texts) {
    std::ptrdiff_t result;
    EXPECT_EQ(Decode(ToUtf8Text(t), &result), t);
  }
}

TEST(TextCodecs, AnsiToTextZeroTerminatedStopsAtZeroCountedDoesNot) {
  EXPECT_EQ(AnsiToText("ab\0cd"), u"ab");
  EXPECT_EQ(AnsiToText(""), u"");
  EXPECT_EQ(AnsiToText(nullptr), u"");
  // The counted form takes the zero as an ordinary character; 5 leaves out the literal's own
  // terminator.
  EXPECT_EQ(AnsiToText("ab\0cd", 5), u"ab\0cd"s);
  EXPECT_EQ(AnsiToText("ab", 0), u"");
}

TEST(TextCodecs, TextToAnsiFailsWhenTheResultDoesNotFit) {
  char buf[4];
  // Three characters fill a capacity of three, so no room is kept for a terminator and the caller
  // must use the count.
  EXPECT_EQ(TextToAnsi(u"abc", buf, 3), 3u);
  EXPECT_EQ(std::string(buf, 3), "abc");
  EXPECT_EQ(TextToAnsi(u"abcd", buf, 3), 0u);
  EXPECT_EQ(TextToAnsi(u"", buf, 4), 0u);
}

// Narrow text is in the thread's ANSI code page: Windows-1252 natively and under Wine in
// C.UTF-8, 936 (GBK) under Wine in zh_CN.
TEST(TextCodecsCodePage, NarrowTextConvertsInTheActiveCodePage) {
  char buf[8];
  if (AnsiCodePage() == 936) {
    EXPECT_EQ(AnsiToText("\xD6\xD0\xCE\xC4"), u"\u4E2D\u6587");
    EXPECT_EQ(AnsiToText("\xD6\xD0\0\xCE\xC4"s.data(), 5), u"\u4E2D\0\u6587"s);
    ASSERT_EQ(TextToAnsi(u"\u4E2D\u6587", buf, sizeof buf), 4u);
    EXPECT_EQ(std::string(buf, 4), "\xD6\xD0\xCE\xC4");
    EXPECT_EQ(TextToAnsi(u"\u4E2D\u6587", buf, 3), 0u);  // two bytes a character
  } else {
    // On a code page other than these two the test stops here, since the expectations below hold
    // for 1252.
    ASSERT_EQ(AnsiCodePage(), 1252u);
    EXPECT_EQ(AnsiToText("\x80\xE9"), u"\u20AC\u00E9");
    ASSERT_EQ(TextToAnsi(u"\u20AC\u00E9\u4E2D", buf, sizeof buf), 3u);
    EXPECT_EQ(std::string(buf, 3), "\x80\xE9?");  // unmappable: the default character
  }
}

TEST(TextCodecsCodePage, InvalidUtf8EscapesAreReadAsNarrowText) {
  // 0xD6 opens a two-byte UTF-8 sequence and 0xD0 cannot continue it, so the units are read as
  // narrow text. Code page 936 joins them into one character, while 1252 maps them one by one to
  // the same values.
  if (AnsiCodePage() == 936) {
    EXPECT_EQ(OptionalUtf8FromText(PercentDecode(u"%D6%D0.txt")), u"\u4E2D.txt");
  } else {
    EXPECT_EQ(OptionalUtf8FromText(PercentDecode(u"%E9")), u"\u00E9");
    EXPECT_EQ(OptionalUtf8FromText(PercentDecode(u"%D6%D0.txt")), u"\u00D6\u00D0.txt");
  }
}

}  // namespace pellorin
