// The record of `plan --json`, one table: every field once, as written and read back; and a file
// name that holds a lone surrogate, which comes back exactly.
#include "apps/inspect/plan_record.h"

#include <gtest/gtest.h>

#include "tests/support/json_rows.h"

namespace pellorin {

namespace {

TEST(PlanRecord, EveryFieldOnce) {
  CheckFieldRows<SPlanRecord>({
      {"settingsFile", [](SPlanRecord& r) { r.settingsFile.reset(); }, "null"},
      {"cleanSpace", [](SPlanRecord& r) { r.cleanSpace = {u"2.1", 2.0999999, 2254857728}; },
       R"({"text":"2.1","gigabytes":2.0999999,"thresholdBytes":2254857728})"},
      {"tempDir", [](SPlanRecord& r) { r.tempDir = u"D:\\Temp"; }, R"("D:\\Temp")"},
      {"tempDirState", [](SPlanRecord& r) { r.tempDirState = "set"; }, R"("set")"},
      {"driveRoot", [](SPlanRecord& r) { r.driveRoot = u"D:\\"; }, R"("D:\\")"},
      {"freeBytes", [](SPlanRecord& r) { r.freeBytes = 1073741824; }, "1073741824"},
      {"spaceLow", [](SPlanRecord& r) { r.spaceLow = true; }, "true"},
      {"cleanTime", [](SPlanRecord& r) { r.cleanTime = {3, 10}; }, R"({"read":3,"days":10})"},
      {"now", [](SPlanRecord& r) { r.now = 1767225600; }, "1767225600"},
      {"lastCleanTime", [](SPlanRecord& r) { r.lastCleanTime = 0; }, "0"},
      {"lastCleanTimeFrom", [](SPlanRecord& r) { r.lastCleanTimeFrom = "option"; }, R"("option")"},
      {"daysSince", [](SPlanRecord& r) { r.daysSince = 20454; }, "20454"},
      {"due", [](SPlanRecord& r) { r.due = true; }, "true"},
      {"cleanupWouldRun", [](SPlanRecord& r) { r.cleanupWouldRun = false; }, "false"},
      {"folderListed", [](SPlanRecord& r) { r.folderListed = true; }, "true"},
      {"taskListRead", [](SPlanRecord& r) { r.taskListRead = true; }, "true"},
      {"taskList", [](SPlanRecord& r) { r.taskList = "absent"; }, R"("absent")"},
      {"taskListReason", [](SPlanRecord& r) { r.taskListReason = "noFile"; }, R"("noFile")"},
      {"taskListError", [](SPlanRecord& r) { r.taskListError = 2; }, "2"},
      {"taskListTries", [](SPlanRecord& r) { r.taskListTries = 1; }, "1"},
      {"protectedNames", [](SPlanRecord& r) { r.protectedNames = {u"Movie", u""}; }, R"(["Movie",""])"},
      {"candidates",
       [](SPlanRecord& r) {
         r.candidates = {{u"D:\\T\\a.tmp", 40, 1, std::nullopt, std::nullopt, "delete", u"\\\\?\\D:\\T\\a.tmp"},
                         {u"D:\\T\\Movie.avi", 40, 2, u"Movie", 0, "keptByName", std::nullopt}};
       },
       R"([{"path":"D:\\T\\a.tmp","ageDays":40,"size":1,"keptBy":null,"keptByIndex":null,"verdict":"delete",)"
       R"("deletePath":"\\\\?\\D:\\T\\a.tmp"},{"path":"D:\\T\\Movie.avi","ageDays":40,"size":2,"keptBy":"Movie",)"
       R"("keptByIndex":0,"verdict":"keptByName","deletePath":null}])"},
      {"skipped", [](SPlanRecord& r) { r.skipped = {{u"D:\\T\\y", "young", 2}, {u"D:\\T\\s", "subfolder", std::nullopt}}; },
       R"([{"path":"D:\\T\\y","reason":"young","ageDays":2},{"path":"D:\\T\\s","reason":"subfolder","ageDays":null}])"},
      {"deleteOrder", [](SPlanRecord& r) { r.deleteOrder = {u"D:\\T\\a."}; }, R"(["D:\\T\\a."])"},
      {"deletePaths", [](SPlanRecord& r) { r.deletePaths = {u"\\\\?\\D:\\T\\a."}; }, R"(["\\\\?\\D:\\T\\a."])"},
      {"deleteBytes", [](SPlanRecord& r) { r.deleteBytes = 1; }, "1"},
  });
}

// A Windows file name may hold a lone surrogate; the plan shows it in a form a strict reader
// takes, and the exact name comes back from it.
TEST(PlanRecord, ANameWithALoneSurrogateComesBackExactly) {
  const std::u16string name = std::u16string(u"x") + char16_t(0xDC00) + u"y" + char16_t(0xD83D);
  SCleanupPlan plan;
  plan.folderListed = true;
  SPlannedEntry entry;
  entry.name = name;
  entry.path = u"D:\\T\\" + name;
  entry.fate = EEntryFate::Delete;
  entry.deletePath = entry.path;
  plan.entries = {entry};
  plan.deleteOrder = {entry.path};
  const std::string text = AsciiJson(RecordToJson(PlanRecordOf(plan, u"C:\\p.ini", nullptr)));
  const Json json = Json::parse(text);  // the library refuses \udXXX on its own
  SPlanRecord back;
  std::string why;
  ASSERT_TRUE(RecordFromJson(json, back, why)) << why;
  ASSERT_EQ(back.candidates.size(), 1u);
  EXPECT_EQ(back.candidates[0].path, entry.path);
  EXPECT_EQ(back.candidates[0].deletePath, entry.path);
  EXPECT_EQ(back.deleteOrder, std::vector<std::u16string>{entry.path});
  EXPECT_EQ(back.deletePaths, std::vector<std::u16string>{entry.path});
  EXPECT_EQ(AsciiJson(json["deleteOrder"][0]["text"]), R"("D:\\T\\x\ufffdy\ufffd")");
}

}  // namespace

}  // namespace pellorin
