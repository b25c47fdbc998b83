#include "report/unsent_report_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace pellorin {

namespace {
std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

constexpr std::int64_t k2024 = 1718454896;  // 2024-06-15 12:34:56 UTC
}  // namespace

TEST(BuildUnsentReportPath, BesideTheErrorLogNamedAfterTheClientAndTheTime) {
  struct {
    std::u16string folder, name;
    std::int64_t time;
    unsigned copy;
    std::u16string path;
  } cases[] = {
      {u"C:\\Data", u"", k2024, 1, u"C:\\Data\\Pellorin-unsent-report-20240615T123456Z-4242.txt"},
      {u"C:\\Data\\", u"Tesvani", k2024, 1, u"C:\\Data\\Tesvani-unsent-report-20240615T123456Z-4242.txt"},
      // Past 2038, where a 32-bit time_t ends, and at midnight of a new year.
      {u"D:\\", u"", 4102444800, 1, u"D:\\Pellorin-unsent-report-21000101T000000Z-4242.txt"},
      // Another name for the same second and process, when that one is taken.
      {u"C:\\Data", u"", k2024, 2, u"C:\\Data\\Pellorin-unsent-report-20240615T123456Z-4242-2.txt"},
      {u"C:\\Data", u"", k2024, 100, u"C:\\Data\\Pellorin-unsent-report-20240615T123456Z-4242-100.txt"},
      {u"C:\\Data", u"", k2024, 0, u""},
      {u"", u"", k2024, 1, u""},
      {u"C:\\Data", u"", -1, 1, u""},               // before 1970
      {u"C:\\Data", u"", 99999999999999, 1, u""},   // no calendar date of four digits
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BuildUnsentReportPath(c.folder, c.name, c.time, 4242, c.copy), c.path)
        << Narrow(c.folder) << " " << c.time << " copy " << c.copy;
  }
}

TEST(BuildUnsentReportPath, NothingWhenThePathWouldNotFit) {
  // "\Pellorin-unsent-report-20240615T123456Z-7.txt" is 46 characters; 259 is the most a path
  // may have.
  const std::u16string fits(259 - 46, u'd');
  EXPECT_EQ(BuildUnsentReportPath(fits, u"", 1718454896, 7).size(), 259u);
  EXPECT_EQ(BuildUnsentReportPath(fits + u"d", u"", 1718454896, 7), u"");
}

namespace {

// Files in memory, whose writes can be made to stop part-way (a full disk) and whose renames can
// fail.
class CFakeReportFiles final : public IKeptReportFiles {
 public:
  std::map<std::u16string, std::string> files;
  std::size_t writeFailsAfter = std::string::npos;  // bytes that go before a write fails
  bool renameFails = false;

  EFileStep CreateAndWrite(const std::u16string& path, std::string_view bytes) override {
    if (files.count(path) != 0) return EFileStep::kTaken;
    files[path] = std::string(bytes.substr(0, writeFailsAfter));
    return bytes.size() > writeFailsAfter ? EFileStep::kFailed : EFileStep::kDone;
  }
  EFileStep RenameToNew(const std::u16string& from, const std::u16string& to) override {
    if (renameFails || files.count(from) == 0) return EFileStep::kFailed;
    if (files.count(to) != 0) return EFileStep::kTaken;
    files[to] = files[from];
    files.erase(from);
    return EFileStep::kDone;
  }
  void Remove(const std::u16string& path) override { files.erase(path); }
};

std::u16string Copy(unsigned n, const char16_t* extension = u".txt") {
  std::u16string path = BuildUnsentReportPath(u"C:\\Data", u"", k2024, 4242, n);
  return path.substr(0, path.size() - 4) + extension;
}

}  // namespace

TEST(KeepReportIn, ANewFileOfAFreeNameOrNothing) {
  const std::string report = FormatUnsentReport(u"Pellorin Error Report", u"描述");
  std::map<std::u16string, std::string> everyNameTaken;
  for (unsigned n = 1; n <= kUnsentReportCopies; ++n) everyNameTaken[Copy(n)] = "other";
  struct {
    const char* name;
    std::map<std::u16string, std::string> before;
    std::size_t writeFailsAfter;
    bool renameFails;
    std::u16string kept;
    std::map<std::u16string, std::string> after;
  } cases[] = {
      {"a free name", {}, std::string::npos, false, Copy(1), {{Copy(1), report}}},
      // A reused process id in the same second: the other run's report stays as it is.
      {"the name taken", {{Copy(1), "other"}}, std::string::npos, false, Copy(2),
       {{Copy(1), "other"}, {Copy(2), report}}},
      {"two names taken", {{Copy(1), "other"}, {Copy(2), "other"}}, std::string::npos, false, Copy(3),
       {{Copy(1), "other"}, {Copy(2), "other"}, {Copy(3), report}}},
      // Left by a run that ended while it wrote: it is no report, and stays nobody's.
      {"the temporary name taken", {{Copy(1, u".tmp"), "half"}}, std::string::npos, false, Copy(2),
       {{Copy(1, u".tmp"), "half"}, {Copy(2), report}}},
      // A full disk: nothing of the attempt is left, above all no cut file of a report's name.
      {"the write stops part-way", {}, 10, false, u"", {}},
      {"the write stops part-way beside another report", {{Copy(1), "other"}}, 10, false, u"",
       {{Copy(1), "other"}}},
      {"the rename fails", {}, std::string::npos, true, u"", {}},
      {"every name taken", everyNameTaken, std::string::npos, false, u"", everyNameTaken},
  };
  for (const auto& c : cases) {
    CFakeReportFiles files;
    files.files = c.before;
    files.writeFailsAfter = c.writeFailsAfter;
    files.renameFails = c.renameFails;
    EXPECT_EQ(KeepReportIn(files, u"C:\\Data", u"", k2024, 4242, report), c.kept) << c.name;
    EXPECT_EQ(files.files, c.after) << c.name;
  }
  // A folder where no report's name fits keeps nothing and asks for nothing.
  CFakeReportFiles files;
  EXPECT_EQ(KeepReportIn(files, std::u16string(250, u'd'), u"", k2024, 4242, report), u"");
  EXPECT_TRUE(files.files.empty());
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
