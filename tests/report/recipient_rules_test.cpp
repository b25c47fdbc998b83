#include "report/recipient_rules.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace pellorin {

namespace {

// The scrambled form of `clear`, padded with NULs to 255 characters, built here independently of
// the configuration module's encoder.
std::u16string Scramble(const std::u16string& clear, std::uint8_t step = kRecipientScrambleStep) {
  std::u16string out;
  for (unsigned i = 0; i < 255; ++i) {
    const unsigned code = i < clear.size() ? clear[i] : 0;
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", (code ^ (i * step)) & 0xFF);
    out += static_cast<char16_t>(pair[0]);
    out += static_cast<char16_t>(pair[1]);
  }
  return out;
}

std::u16string Decode(const std::u16string& text) {
  char16_t buffer[kRecipientBufferChars] = {};
  std::copy(text.begin(), text.end(), buffer);
  DecodeRecipient(buffer, kRecipientBufferChars);
  return buffer;
}

}  // namespace

TEST(DecodeRecipient, RecoversTheScrambledAddress) {
  EXPECT_EQ(Decode(Scramble(u"help@example.org")), u"help@example.org");
  // 255 characters fill every pair: no NUL is needed to end the text.
  const std::u16string longest(255, u'x');
  EXPECT_EQ(Decode(Scramble(longest)), longest);
  // Characters up to 255 survive the round trip.
  EXPECT_EQ(Decode(Scramble(u"\u00e9t\u00e9@\u00ff.example")), u"\u00e9t\u00e9@\u00ff.example");
}

TEST(DecodeRecipient, KeyDependsOnThePairIndexAndStep) {
  std::u16string scrambled = Scramble(u"ab");
  // Pair 1 is keyed with S: unscrambled it would not read back as 'b'.
  char16_t buffer[kRecipientBufferChars] = {};
  std::copy(scrambled.begin(), scrambled.end(), buffer);
  DecodeRecipient(buffer, kRecipientBufferChars, static_cast<std::uint8_t>(kRecipientScrambleStep + 1));
  EXPECT_NE(std::u16string(buffer), u"ab");
}

TEST(DecodeRecipient, MalformedValuesEmptyTheBuffer) {
  const std::u16string good = Scramble(u"help@example.org");
  std::u16string upper = good;
  for (auto& c : upper) c = static_cast<char16_t>(std::toupper(c));
  std::u16string notHex = good;
  notHex[40] = u'g';
  std::u16string blankInPair = good;
  blankInPair[41] = u' ';
  struct {
    const char* name;
    std::u16string text;
    std::u16string expected;
  } cases[] = {
      {"upper-case hex digits are fine", upper, u"help@example.org"},
      {"509 characters", good.substr(0, 509), u""},
      {"511 characters", good + u"0", u""},
      {"a pair that is not hex", notHex, u""},
      {"a blank inside a pair", blankInPair, u""},
      {"NUL in the first pair", Scramble(u""), u""},
      {"only blanks before the NUL", Scramble(u" \t  "), u""},
      {"trailing blanks are cut", Scramble(u"help@example.org \t\r\n\u00a0"), u"help@example.org"},
      {"leading blanks stay", Scramble(u"  help@example.org"), u"  help@example.org"},
      {"text after a NUL is cut", Scramble(std::u16string(u"a@b.c\0junk", 10)), u"a@b.c"},
  };
  for (const auto& c : cases) EXPECT_EQ(Decode(c.text), c.expected) << c.name;
}

TEST(DecodeRecipient, ClearsTheWholeBuffer) {
  char16_t buffer[kRecipientBufferChars];
  std::fill(std::begin(buffer), std::end(buffer), u'z');
  const std::u16string scrambled = Scramble(u"a@b.c");
  std::copy(scrambled.begin(), scrambled.end(), buffer);
  buffer[scrambled.size()] = u'\0';
  DecodeRecipient(buffer, kRecipientBufferChars);
  EXPECT_EQ(std::u16string(buffer), u"a@b.c");
  for (std::size_t i = 5; i < kRecipientBufferChars; ++i) ASSERT_EQ(buffer[i], u'\0') << i;
}

TEST(DecodeRecipient, UnterminatedBufferIsReadOnlyWithinItsCapacity) {
  char16_t buffer[600];
  std::fill(std::begin(buffer), std::end(buffer), u'a');
  DecodeRecipient(buffer, 600);
  EXPECT_EQ(buffer[0], u'\0');
}

TEST(RecipientFromConfigValue, ChoosesBetweenClearScrambledAndDefault) {
  const std::u16string hundred = std::u16string(88, u'a') + u"@example.org";
  ASSERT_EQ(hundred.size(), 100u);
  struct {
    const char* name;
    std::u16string value;
    std::u16string expected;
  } cases[] = {
      {"empty", u"", kDefaultSupportAddress},
      {"one character", u"x", u"x"},
      {"100 characters unchanged", hundred, hundred},
      {"101 characters", hundred + u"x", kDefaultSupportAddress},
      {"510 characters scrambled", Scramble(u"help@example.org"), u"help@example.org"},
      {"510 characters decoding to nothing", Scramble(u""), kDefaultSupportAddress},
      {"510 characters, not hex", std::u16string(510, u'x'), kDefaultSupportAddress},
      {"1023 characters", std::u16string(1023, u'a'), kDefaultSupportAddress},
      {"short value kept with its blanks", u" a@b.c ", u" a@b.c "},
  };
  for (const auto& c : cases) EXPECT_EQ(RecipientFromConfigValue(c.value), c.expected) << c.name;
}

}  // namespace pellorin
