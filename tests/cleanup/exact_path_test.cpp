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
      {u"//?/D:/T", std::nullopt},                   // device paths written with other separators
      {u"\\\\?/D:/T", std::nullopt},
      {u"/\\?\\D:\\T", std::nullopt},
      {u"//./D:/T", std::nullopt},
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
  // Device names reach the device unless written literally.
  for (const char16_t* device : {u"CON", u"nul.txt", u"com1.log", u"aux", u"lpt1.tmp", u"conin$"}) {
    const std::u16string listed = folder + u"\\" + device;
    EXPECT_EQ(ExactDeletePath(folder, device, listed), u"\\\\?\\" + listed);
    EXPECT_EQ(ExactDeletePath(u"T", device, u"T\\" + std::u16string(device)), std::nullopt);
  }
  // Without an absolute folder there is no exact path for them.
  EXPECT_EQ(ExactDeletePath(u"T", u"victim.", u"T\\victim."), std::nullopt);
  EXPECT_EQ(ExactDeletePath(u"T", std::u16string(300, u'n'), u"T\\" + std::u16string(300, u'n')), std::nullopt);
}

TEST(ExactPath, ReservedDeviceNames) {
  const struct {
    std::u16string name;
    bool device;
  } cases[] = {
      {u"CON", true},         {u"con", true},          {u"Prn", true},          {u"AUX", true},
      {u"nul", true},         {u"NUL.txt", true},      {u"nul.tar.gz", true},   {u"COM0", true},
      {u"com9.log", true},    {u"LPT0", true},         {u"lpt9.tmp", true},     {u"COM\u00B9", true},
      {u"lpt\u00B2.x", true}, {u"com\u00B3", true},    {u"CONIN$", true},       {u"conout$.txt", true},
      {u"CON ", true},        {u"nul  .txt", true},    {u"aux.", true},         {u"con..", true},
      {u"CONSOLE", false},    {u"con1", false},        {u"COM10", false},       {u"com", false},
      {u"lpt\u00B4", false},  {u"comA", false},        {u" con", false},        {u"xnul", false},
      {u"nul_x.txt", false},  {u"conin", false},       {u"conin$x", false},     {u".con", false},
      {u"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsReservedDeviceName(c.name), c.device) << std::string(c.name.begin(), c.name.end());
}

}  // namespace

}  // namespace pellorin
