#include "report/report_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace pellorin {

TEST(ArgumentsOfCommandLine, CutsTheProgramNameAndWhatFollowsItUpToASpace) {
  struct {
    std::u16string line;
    std::u16string arguments;
  } cases[] = {
      {u"Crashpost.exe", u""},
      {u"Crashpost.exe   ", u""},
      {u"Crashpost.exe Pellorin", u"Pellorin"},
      {u"Crashpost.exe \t Pellorin  ", u"Pellorin  "},
      {u"\"C:\\Program Files\\Pellorin\\Crashpost.exe\" pellorin", u"pellorin"},
      {u"\"C:\\Program Files\\Pellorin\\Crashpost.exe\"", u""},
      {u"C:\\Pel\"lorin x\"\\Crashpost.exe a b", u"a b"},
      {u"\"unterminated quote Pellorin", u""},
      {u"", u""},
      {u"Crashpost.exe \"Pellorin\"", u"\"Pellorin\""},
      // Every character up to U+0020 ends the name and is skipped after it, not only blanks.
      {u"Crashpost.exe\vPellorin", u"Pellorin"},
      {u"Crashpost.exe\nPellorin", u"Pellorin"},
      {u"Crashpost.exe\r\nPellorin", u"Pellorin"},
      {u"\"C:\\Pellorin\\Crashpost.exe\"\x01\x1f \vPellorin\t", u"Pellorin\t"},
      {u"\"C:\\Pel\tlorin\\Crashpost.exe\" x", u"x"},
      // Above U+0020 nothing separates, a no-break space included; a NUL ends the text.
      {u"Crashpost.exe\u00a0Pellorin", u""},
      {std::u16string(u"Crashpost.exe\0Pellorin", 22), u""},
  };
  for (const auto& c : cases) EXPECT_EQ(ArgumentsOfCommandLine(c.line), c.arguments) << std::string(c.line.begin(), c.line.end());
}

TEST(ReportMode, ProductNameAloneInAnyCaseIsTheAutomaticReport) {
  struct {
    std::u16string arguments;
    EReportMode mode;
    std::u16string subject;
  } cases[] = {
      {u"", EReportMode::kInteractive, u"Pellorin Error Report"},
      {u"Pellorin", EReportMode::kAutomaticSlowDownload, u"Download Speed Slow Report"},
      {u"pellorin", EReportMode::kAutomaticSlowDownload, u"Download Speed Slow Report"},
      {u"PELLORIN", EReportMode::kAutomaticSlowDownload, u"Download Speed Slow Report"},
      {u"pElLoRiN", EReportMode::kAutomaticSlowDownload, u"Download Speed Slow Report"},
      {u"Pellorin ", EReportMode::kSlowDownload, u"Download Speed Slow Report"},
      {u"Pellorin now", EReportMode::kSlowDownload, u"Download Speed Slow Report"},
      {u"Pellori", EReportMode::kSlowDownload, u"Download Speed Slow Report"},
      {u"/auto", EReportMode::kSlowDownload, u"Download Speed Slow Report"},
      // Case folding is for ASCII letters only: a dotless i is not an I.
      {u"Pell\u0131orin", EReportMode::kSlowDownload, u"Download Speed Slow Report"},
      {u"PELL\u0130RIN", EReportMode::kSlowDownload, u"Download Speed Slow Report"},
  };
  for (const auto& c : cases) {
    const std::string name(c.arguments.begin(), c.arguments.end());
    EXPECT_EQ(ReportModeOf(c.arguments), c.mode) << name;
    EXPECT_EQ(ChooseSubject(u"", c.arguments), c.subject) << name;
  }
}

TEST(ChooseSubject, ControlTextOnlyMattersWithoutArguments) {
  EXPECT_EQ(ChooseSubject(u"typed", u""), u"typed");
  EXPECT_EQ(ChooseSubject(u"typed", u"x"), u"Download Speed Slow Report");
}

TEST(ChooseBody, OnlyAnEmptyDescriptionIsReplaced) {
  struct {
    std::u16string description;
    std::u16string body;
  } cases[] = {
      {u"", u"Tesvani错误内容:用户未填写"},
      {u"   ", u"   "},
      {u"\r\n", u"\r\n"},
      {u"line one\r\nline two\r\n", u"line one\r\nline two\r\n"},
      {u"下载很慢", u"下载很慢"},
  };
  for (const auto& c : cases) EXPECT_EQ(ChooseBody(c.description), c.body);
}

TEST(BuildErrorLogPath, JoinsFolderNameAndExtension) {
  const std::u16string name32(32, u'n');
  struct {
    std::u16string appDataPath;
    std::u16string appName;
    std::u16string path;
  } cases[] = {
      {u"C:\\Data", u"", u"C:\\Data\\Pellorin.log"},
      {u"C:\\Data\\", u"", u"C:\\Data\\Pellorin.log"},
      {u"C:\\", u"Client", u"C:\\Client.log"},
      {u"C:\\My Data", u"Pellorin", u"C:\\My Data\\Pellorin.log"},
      {u"C:\\Data", name32, u"C:\\Data\\" + name32 + u".log"},
      {u"", u"Client", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(BuildErrorLogPath(c.appDataPath, c.appName), c.path);
}

TEST(BuildErrorLogPath, NothingWhenThePathWouldNotFit) {
  // 259 characters of text plus NUL fill the 260-character buffer exactly.
  const std::u16string name = u"Pellorin";  // with "\\" and ".log": 13 characters
  const std::u16string fits(259 - 13, u'd');
  EXPECT_EQ(BuildErrorLogPath(fits, name).size(), 259u);
  EXPECT_EQ(BuildErrorLogPath(fits + u"d", name), u"");
}

TEST(QuotedNotepadArgument, OneQuotedArgumentOrNothing) {
  EXPECT_EQ(QuotedNotepadArgument(u"C:\\My Data\\Pellorin.log"), u"\"C:\\My Data\\Pellorin.log\"");
  EXPECT_EQ(QuotedNotepadArgument(u"/p C:\\x.log"), u"\"/p C:\\x.log\"");
  EXPECT_EQ(QuotedNotepadArgument(u"C:\\a\" /p \"b.log"), u"");
  EXPECT_EQ(QuotedNotepadArgument(u""), u"");
}

}  // namespace pellorin
