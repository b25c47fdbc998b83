/*
 * Checks ParseHashText16 and Base32ToBytes by return value and by the exact bytes left in the
 * output. Output arrays are mostly prefilled with 0xEE, so a byte that still holds it was left
 * untouched, while a zero means the call cleared it. The two functions differ on refusal: the hash
 * parser zeroes what it could not fill, and the Base32 decoder leaves the buffer as it was when
 * the result would be too large.
 */
#include "codec/hash_text.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace pellorin {

namespace {

using Bytes16 = std::array<std::uint8_t, 16>;

Bytes16 Filled(std::uint8_t value) {
  Bytes16 b;
  b.fill(value);
  return b;
}

}  // namespace

TEST(HashText, ParseHashText16ReadsSixteenPairsInEitherCase) {
  Bytes16 out = Filled(0xEE);
  ASSERT_TRUE(ParseHashText16(u"00112233445566778899aabbccddeeff", out.data()));
  EXPECT_EQ(out, (Bytes16{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                          0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}));
  ASSERT_TRUE(ParseHashText16(u"00112233445566778899AABBCCDDEEFF", out.data()));
  EXPECT_EQ(out[15], 0xFF);
}

TEST(HashText, ParseHashText16RefusesWrongLengthsWithAZeroedOutput) {
  for (const std::u16string& text : {std::u16string(31, u'a'), std::u16string(33, u'a'), std::u16string()}) {
    Bytes16 out = Filled(0xEE);
    EXPECT_FALSE(ParseHashText16(text, out.data()));
    EXPECT_EQ(out, Filled(0));
  }
}

TEST(HashText, ParseHashText16KeepsThePairsBeforeABadOne) {
  Bytes16 out = Filled(0xEE);
  EXPECT_FALSE(ParseHashText16(u"0102zz05060708090a0b0c0d0e0f1011", out.data()));
  // The braces set two bytes and value-initialise the other fourteen to zero, so this also checks
  // that nothing from the bad pair onward keeps 0xEE.
  EXPECT_EQ(out, (Bytes16{0x01, 0x02}));
}

// Each pair is whatever "%x" makes of two narrowed characters.
TEST(HashText, ParseHashText16AcceptsWhatTheLibraryConversionAccepts) {
  struct Case { std::u16string pair; bool ok; std::uint8_t value; };
  // In " f" and "+f" the conversion skips the blank or takes the sign; in "f " and "fg" it stops
  // after the first digit, so all four give 0x0F. 0x0131 and 0x0132 narrow to '1' and '2', hence
  // 0x12. A leading zero byte ends the text before any digit, so that pair fails.
  const Case cases[] = {
      {u" f", true, 0x0F},
      {u"+f", true, 0x0F},
      {u"f ", true, 0x0F},
      {u"fg", true, 0x0F},
      {u"\x0131\x0132", true, 0x12},  // only the low 8 bits of a character count
      {u"zz", false, 0},
      {u"  ", false, 0},
      {std::u16string(u"\0" u"1", 2), false, 0},
      {u"\x0100" u"1", false, 0},  // narrows to a zero byte
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pair.begin(), c.pair.end()));
    // Thirty zeros bring the text to the required 32 characters, which leaves the first pair to
    // decide the outcome.
    std::u16string text = c.pair + std::u16string(30, u'0');
    Bytes16 out = Filled(0xEE);
    EXPECT_EQ(ParseHashText16(text, out.data()), c.ok);
    EXPECT_EQ(out[0], c.value);
  }
}

TEST(HashText, Base32ToBytesDecodesAndReportsOneMoreForAPartialTail) {
  struct Case { std::u16string text; unsigned result; std::vector<std::uint8_t> bytes; };
  // Five bits a character: "MZXW6" has 25 bits, three whole bytes and one bit over, so the result
  // is 4 although three bytes are written. "AE" is 00000 00100, which gives 0x01 and two spare
  // bits, result 2. Eight characters make exactly 40 bits and add nothing.
  const Case cases[] = {
      {u"MZXW6", 4, {0x66, 0x6F, 0x6F}},
      {u"mzxw6", 4, {0x66, 0x6F, 0x6F}},
      {u"AE", 2, {0x01}},
      {u"MZXW6YTB", 5, {0x66, 0x6F, 0x6F, 0x62, 0x61}},
      {u"77777777", 5, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {u"", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    std::array<std::uint8_t, 20> out;
    out.fill(0xEE);
    EXPECT_EQ(Base32ToBytes(c.text.c_str(), out.data(), 20), c.result);
    EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.begin() + c.bytes.size()), c.bytes);
    EXPECT_EQ(out[c.bytes.size()], 0xEE);  // nothing past the whole bytes
  }
}

TEST(HashText, Base32ToBytesRefusesCharactersOutsideTheAlphabet) {
  for (const char16_t* text : {u"MZ1W6", u"MZ8W6", u"MZ9W6", u"MZ0W6", u"MZXW6===", u"MZ W6", u"MZ\u00C9W6"}) {
    std::uint8_t out[20];
    EXPECT_EQ(Base32ToBytes(text, out, 20), 0u);
  }
}

TEST(HashText, Base32ToBytesSizeQueriesAndCapacity) {
  // A null output or a capacity of zero asks for the size and writes nothing; a null text gives 0.
  EXPECT_EQ(Base32ToBytes(u"MZXW6", nullptr, 20), 4u);
  std::uint8_t one[1];
  EXPECT_EQ(Base32ToBytes(u"MZXW6", one, 0), 4u);
  EXPECT_EQ(Base32ToBytes(nullptr, one, 1), 0u);

  std::array<std::uint8_t, 21> out;
  out.fill(0xEE);
  EXPECT_EQ(Base32ToBytes(std::u16string(32, u'7').c_str(), out.data(), 20), 20u);
  EXPECT_EQ(out[19], 0xFF);
  EXPECT_EQ(out[20], 0xEE);

  // 31 characters also report 20, but only 19 whole bytes are there.
  out.fill(0xEE);
  EXPECT_EQ(Base32ToBytes(std::u16string(31, u'7').c_str(), out.data(), 20), 20u);
  EXPECT_EQ(out[18], 0xFF);
  EXPECT_EQ(out[19], 0xEE);

  out.fill(0xEE);
  // 33 characters are 165 bits, 20 bytes and a partial tail, so the count would be 21. That
  // exceeds the capacity of 20 and the call is refused before the first byte is stored.
  EXPECT_EQ(Base32ToBytes(std::u16string(33, u'7').c_str(), out.data(), 20), 0u);
  EXPECT_EQ(out[0], 0xEE);
}

}  // namespace pellorin
