#include "cleanup/exact_path.h"

#include <gtest/gtest.h>

#include <optional>

namespace pellorin {

namespace {

TEST(ExactPath, OrdinaryNamesKeepTheirListedPath) {
  const std::u16string listed = u"relative\\\\x.tmp";
  EXPECT_EQ(ExactDeletePath(u"relative\\", u"x.tmp", listed), listed);
  EXPECT_EQ(ExactDeletePath(u"D:\\T", u"a.b.c", u"D:\\T\\a.b.c"), u"D:\\T\\a.b.c");
  EXPECT_EQ(ExactDeletePath(u"D:\\T", u".hidden", u"D:\\T\\.hidden"), u"D:\\T\\.hidden");
}

TEST(ExactPath, LiteralFormOfTheFolder) {
  struct SCase {
    std::u16string folder;
    std::optional<std::u16string> literal;  // of folder + "\" + "v."
  };
  const SCase cases[] = {
      {u"D:\\T", u"\\\\?\\D:\\T\\v."},
      {u"d:\\T\\", u"\\\\?\\d:\\T\\v."},            // the doubled backslash of the listed path is one
      {u"D:\\", u"\\\\?\\D:\\v."},
      {u"D:/T//U", u"\\\\?\\D:\\T\\U\\v."},          // what normalisation makes of it, written out
      {u"\\\\srv\\share", u"\\\\?\\UNC\\srv\\share\\v."},
      {u"\\\\srv\\share\\T\\", u"\\\\?\\UNC\\srv\\share\\T\\v."},
      {u"\\\\?\\D:\\T", u"\\\\?\\D:\\T\\v."},        // already literal
      {u"\\\\?\\D:\\T\\", u"\\\\?\\D:\\T\\v."},
      {u"\\\\?\\", std::nullopt},
      {u"\\\\.\\D:\\T", std::nullopt},               // a device path
      {u"\\\\srv", std::nullopt},                    // a share needs its name
      {u"\\\\srv\\\\share", std::nullopt},
      {u"\\\\\\srv\\share", std::nullopt},
      {u"T", std::nullopt},                          // relative
      {u"\\T", std::nullopt},                        // relative to the current drive's root
      {u"D:T", std::nullopt},                        // relative to the current folder of D:
      {u"", std::nullopt},
      {u"D:\\a\\..\\T", std::nullopt},               // normalisation would fold these names away
      {u"D:\\.\\T", std::nullopt},
      {u"D:\\T.\\U", std::nullopt},
      {u"D:\\T \\U", std::nullopt},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(LiteralPath(c.folder, u"v."), c.literal) << std::string(c.folder.begin(), c.folder.end());
  }
}

TEST(ExactPath, WhichNamesNeedTheLiteralForm) {
  const std::u16string folder = u"D:\\T";
  const struct {
    std::u16string name;
    bool literal;
  } cases[] = {
      {u"victim.", true}, {u"victim ", true}, {u"...", true}, {u" ", true}, {u"a. b", false},
      {u"victim", false}, {u".victim", false},
      {std::u16string(254, u'n'), false},  // 259 characters in all
      {std::u16string(255, u'n'), true},   // 260
  };
  for (const auto& c : cases) {
    const std::u16string listed = folder + u"\\" + c.name;
    const std::optional<std::u16string> exact = ExactDeletePath(folder, c.name, listed);
    ASSERT_TRUE(exact.has_value());
    EXPECT_EQ(*exact, c.literal ? u"\\\\?\\" + listed : listed) << c.name.size();
  }
  // Without an absolute folder there is no exact path for them.
  EXPECT_EQ(ExactDeletePath(u"T", u"victim.", u"T\\victim."), std::nullopt);
  EXPECT_EQ(ExactDeletePath(u"T", std::u16string(300, u'n'), u"T\\" + std::u16string(300, u'n')), std::nullopt);
}

}  // namespace

}  // namespace pellorin
