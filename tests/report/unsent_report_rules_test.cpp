#include "report/unsent_report_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace pellorin {

namespace {
std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }
}  // namespace

TEST(BuildUnsentReportPath, BesideTheErrorLogNamedAfterTheClientAndTheTime) {
  constexpr std::int64_t k2024 = 1718454896;  // 2024-06-15 12:34:56 UTC
  struct {
    std::u16string folder, name;
    std::int64_t time;
    std::u16string path;
  } cases[] = {
      {u"C:\\Data", u"", k2024, u"C:\\Data\\Pellorin-unsent-report-20240615T123456Z-4242.txt"},
      {u"C:\\Data\\", u"Tesvani", k2024, u"C:\\Data\\Tesvani-unsent-report-20240615T123456Z-4242.txt"},
      // Past 2038, where a 32-bit time_t ends, and at midnight of a new year.
      {u"D:\\", u"", 4102444800, u"D:\\Pellorin-unsent-report-21000101T000000Z-4242.txt"},
      {u"", u"", k2024, u""},
      {u"C:\\Data", u"", -1, u""},               // before 1970
      {u"C:\\Data", u"", 99999999999999, u""},   // no calendar date of four digits
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BuildUnsentReportPath(c.folder, c.name, c.time, 4242), c.path) << Narrow(c.folder) << " " << c.time;
  }
}

TEST(BuildUnsentReportPath, NothingWhenThePathWouldNotFit) {
  // "\Pellorin-unsent-report-20240615T123456Z-7.txt" is 46 characters; 259 is the most a path
  // may have.
  const std::u16string fits(259 - 46, u'd');
  EXPECT_EQ(BuildUnsentReportPath(fits, u"", 1718454896, 7).size(), 259u);
  EXPECT_EQ(BuildUnsentReportPath(fits + u"d", u"", 1718454896, 7), u"");
}

TEST(FormatUnsentReport, SubjectThenBodyAsHandedOverInUtf8) {
  EXPECT_EQ(FormatUnsentReport(u"Pellorin Error Report", u"第一行\r\nline two "),
            "\xEF\xBB\xBF"
            "Subject: Pellorin Error Report\r\n\r\n"
            "\xE7\xAC\xAC\xE4\xB8\x80\xE8\xA1\x8C\r\nline two ");
  // A pair is one character of four bytes; a lone half of one becomes U+FFFD.
  EXPECT_EQ(FormatUnsentReport(u"", u"\U0001F600\xD800x\xDC00"),
            "\xEF\xBB\xBFSubject: \r\n\r\n\xF0\x9F\x98\x80\xEF\xBF\xBDx\xEF\xBF\xBD");
}

}  // namespace pellorin
