/*
 * Holds CProtectionMatcher to its rule: a path is protected by the first name in the list that
 * occurs anywhere in it, with ASCII case folded. A matcher is built from the whole list and then
 * asked about one path at a time; it answers with an index into that list, or -1. Fixed cases
 * settle the edges, and random texts then compare it with the Reference functions, which must give
 * the same answers.
 */
#include "cleanup/protection_matcher.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/cleanup/reference_matching.h"

namespace pellorin {

namespace {

using Texts = std::vector<std::u16string>;

struct MatchCase {
  const char* label;
  Texts names;
  std::u16string path;
  bool isProtected;
};

TEST(ProtectionMatcher, MatchingRule) {
  // Texts holding a NUL are given with their length, because a string built from the bare literal
  // would stop there. In the failure link row, "abc" of "abcd" is read and then 'e' comes: the
  // search must fall back to "bc" and finish "bce". In the last row, '`' and '{' lie 32 above '@'
  // and '[', as small letters do above capitals.
  const MatchCase cases[] = {
      {"empty name protects everything", {u"zzz", u""}, u"D:\\T\\a.tmp", true},
      {"name cut to empty by a NUL", {std::u16string(u"\0abc", 4)}, u"D:\\T\\x", true},
      {"name in the folder part", {u"temp"}, u"D:\\Downloads\\Temp\\a.tmp", true},
      {"ASCII case folds both ways", {u"Movie"}, u"D:\\T\\MOVIE.avi.part", true},
      {"non-ASCII capitals do not fold", {u"\u00C9t\u00E9"}, u"D:\\T\\\u00E9t\u00E9.avi", false},
      {"non-ASCII equal units match", {u"\u00C9t\u00E9"}, u"D:\\T\\\u00C9T\u00C9x\u00C9t\u00E9", true},
      {"substring, not whole word", {u"ab"}, u"D:\\T\\xabyz.tmp", true},
      {"no name occurs", {u"abc", u"xyz"}, u"D:\\T\\ab-c.tmp", false},
      {"no names at all", {}, u"D:\\T\\a", false},
      {"path ends at its first NUL", {u"ab"}, std::u16string(u"D:\\T\\a\0b", 8), false},
      {"name ends at its first NUL", {std::u16string(u"ab\0zz", 5)}, u"D:\\T\\ab", true},
      {"overlapping prefix of a longer name", {u"aab", u"abc"}, u"D:\\T\\aabx", true},
      {"suffix found through a failure link", {u"abcd", u"bce"}, u"D:\\T\\abce", true},
      {"name longer than the path", {u"d:\\t\\abc.tmp.more"}, u"D:\\T\\abc.tmp", false},
      {"brackets and dots are plain units", {u"[a].b"}, u"D:\\T\\x[A].B.tmp", true},
      {"'@' and '[' are not letters", {u"@["}, u"D:\\T\\`{", false},
  };
  for (const MatchCase& c : cases) {
    const CProtectionMatcher matcher(c.names);
    // An index of 0 is a match too, so the test is against zero, not for truth.
    EXPECT_EQ(matcher.FirstProtectingName(c.path) >= 0, c.isProtected) << c.label;
    EXPECT_EQ(ReferenceFirstProtectingName(c.path, c.names) >= 0, c.isProtected) << c.label;
  }
}

// The lowest index wins, not the match that ends first: in "x\SHOW" the name "s" is complete
// before "show", yet the answer is 1. The empty name occurs in every path, so it answers 4 when no
// other name does.
TEST(ProtectionMatcher, FirstProtectingNameFollowsListOrder) {
  const Texts names = {u"zz", u"show", u"ow", u"s", u""};
  const CProtectionMatcher matcher(names);
  EXPECT_EQ(matcher.FirstProtectingName(u"x\\SHOW"), 1);
  EXPECT_EQ(matcher.FirstProtectingName(u"x\\bow"), 2);
  EXPECT_EQ(matcher.FirstProtectingName(u"x\\bus"), 3);
  EXPECT_EQ(matcher.FirstProtectingName(u"x\\q"), 4);
  EXPECT_EQ(CProtectionMatcher({u"a"}).FirstProtectingName(u"b"), -1);
}

TEST(ProtectionMatcher, DeletionOrderKeepsListOrderOfTheRest) {
  const Texts candidates = {u"p0-keep", u"c1", u"c2", u"p3-KEEP", u"p4-keep-keep", u"c5", u"c6"};
  EXPECT_EQ(MatcherSelectForDeletion(candidates, {u"keep", u"Keep"}), (Texts{u"c1", u"c2", u"c5", u"c6"}));
}

// Random texts over a small alphabet, so that names occur in paths often and overlap in every
// way, with capitals, non-ASCII units, NULs and empty names thrown in.
std::u16string RandomText(std::mt19937& rng, std::size_t maxLength) {
  // An array of units, not a string literal, so no closing NUL adds to the count of 14.
  static constexpr char16_t kAlphabet[] = {u'a', u'b', u'A', u'B', u'c', u'\\', u'.', u'\u00E9', u'\u00C9',
                                           u'\0', u'Z', u'z', u'@', u'['};
  std::uniform_int_distribution<std::size_t> length(0, maxLength);
  // Both bounds of the distribution are inclusive, hence the minus one.
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kAlphabet) - 1);
  std::u16string text(length(rng), u'a');
  for (char16_t& c : text) {
    c = kAlphabet[pick(rng)];
    // A NUL is kept one time in four, so about one unit in 56 is a NUL.
    if (c == u'\0' && rng() % 4) c = u'a';  // NULs, but not in every other text
  }
  return text;
}

TEST(ProtectionMatcher, AgreesWithThePlainLoopOnRandomInputs) {
  std::mt19937 rng(20260101);
  for (int round = 0; round < 400; ++round) {
    Texts names(rng() % 12), candidates(rng() % 30);
    for (auto& name : names) name = RandomText(rng, round % 2 ? 4 : 9);
    // An empty name protects every path, so in these rounds nothing may be selected.
    if (round % 7 == 0 && !names.empty()) names[rng() % names.size()].clear();
    for (auto& path : candidates) path = RandomText(rng, 24);
    ASSERT_EQ(MatcherSelectForDeletion(candidates, names), ReferenceSelectForDeletion(candidates, names)) << "round " << round;
    const CProtectionMatcher matcher(names);
    for (const auto& path : candidates) {
      // Two matchers can keep the same files for different names; comparing the index shows that
      // too.
      ASSERT_EQ(matcher.FirstProtectingName(path), ReferenceFirstProtectingName(path, names)) << "round " << round;
    }
  }
}

}  // namespace

}  // namespace pellorin
