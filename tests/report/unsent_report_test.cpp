#include "report/unsent_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "tests/support/temp_folder.h"

namespace pellorin {

namespace {

constexpr std::int64_t k2024 = 1718454896;  // 2024-06-15 12:34:56 UTC

std::u16string PathOf(const std::filesystem::path& p) { return p.u16string(); }

std::string Contents(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::u16string> Names(const std::filesystem::path& folder) {
  std::set<std::u16string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().u16string());
  return names;
}

}  // namespace

TEST(SystemReportFiles, NeverGoOverAnotherFile) {
  CTempFolder folder;
  const std::u16string taken = BuildUnsentReportPath(PathOf(folder.path()), u"", k2024, 4242);
  std::ofstream(std::filesystem::path(taken), std::ios::binary) << "other";
  const std::string report = FormatUnsentReport(u"Pellorin Error Report", u"第一行\r\nline two");

  const std::u16string kept = KeepReportIn(SystemReportFiles(), PathOf(folder.path()), u"", k2024, 4242, report);
  EXPECT_EQ(kept, BuildUnsentReportPath(PathOf(folder.path()), u"", k2024, 4242, 2));
  EXPECT_EQ(Contents(taken), "other");
  EXPECT_EQ(Contents(kept), report);
  // The temporary file became the report: nothing else is left.
  EXPECT_EQ(Names(folder.path()), (std::set<std::u16string>{std::filesystem::path(taken).filename().u16string(),
                                                            std::filesystem::path(kept).filename().u16string()}));

  DiscardUnsentReport(kept);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(kept)));

  // A folder that is not there takes nothing, and is not made.
  const std::filesystem::path missing = folder.path() / "missing";
  EXPECT_EQ(KeepReportIn(SystemReportFiles(), PathOf(missing), u"", k2024, 4242, report), u"");
  EXPECT_FALSE(std::filesystem::exists(missing));
}

}  // namespace pellorin
