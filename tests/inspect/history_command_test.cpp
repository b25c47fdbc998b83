// purgelet-inspect history on journals written here: passes across both files and a rotation,
// cut and damaged lines, --last, --json, and the exit codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/text/json_text.h"
#include "tests/inspect/command_run.h"
#include "tests/inspect/journal_lines.h"
#include "tests/support/temp_folder.h"

namespace pellorin {

namespace {

namespace fs = std::filesystem;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Where `part` stands in `text`; npos when it is not there.
std::size_t At(const std::string& text, const std::string& part) { return text.find(part); }

class InspectHistory : public ::testing::Test {
 protected:
  fs::path current() const { return dir_.path() / "j.jsonl"; }
  fs::path older() const { return dir_.path() / "j.1.jsonl"; }

  SCommandRun History(Args args = {}) {
    args.insert(args.begin(), {u"--file", current().u16string()});
    return RunCommand(RunHistoryCommand, args);
  }

  CTempFolder dir_;
};

// A pass that stopped, one that straddles the rotation (its first deletions in the older file,
// the rest and its end in the current one), and one that stopped after it.
void WriteThreePasses(const fs::path& older, const fs::path& current) {
  std::vector<std::string> first = {PassRecord(kJournalNow - 3 * kJournalDay, "A", "notDue")};
  std::vector<std::string> straddling =
      CleaningPass(kJournalNow - kJournalDay, "B",
                   {{"old.tmp", 100, "deleted"}, {"held.part", 20, "scheduled", "32"}, {"late.tmp", 200, "deleted"}});
  first.insert(first.end(), straddling.begin(), straddling.end() - 1);
  WriteJournal(older, first);
  WriteJournal(current, {straddling.back(),
                         EndRecord(kJournalNow - kJournalDay + 2, "B", "{\"files\":2,\"bytes\":300}",
                                   "{\"files\":1,\"bytes\":20}", "{\"files\":0,\"bytes\":0}"),
                         PassRecord(kJournalNow, "C", "spaceNotLow")});
}

TEST_F(InspectHistory, PassesOfBothFilesNewestFirstAndOnePassAcrossTheRotation) {
  WriteThreePasses(older(), current());
  const SCommandRun run = History();
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.err, "");
  const std::string& t = run.out;
  EXPECT_TRUE(Has(t, "3 passes recorded, newest first")) << t;
  const std::size_t c = At(t, "pass C, 2025-12-17 07:43:30 UTC (2025-12-17 08:43:30 local time, UTC+01:00)");
  const std::size_t b = At(t, "pass B, 2025-12-16");
  const std::size_t a = At(t, "pass A, 2025-12-14");
  ASSERT_NE(c, std::string::npos) << t;
  ASSERT_NE(b, std::string::npos) << t;
  ASSERT_NE(a, std::string::npos) << t;
  EXPECT_LT(c, b);
  EXPECT_LT(b, a);
  EXPECT_EQ(t.find("pass B", b + 1), std::string::npos) << "one pass, not two halves";
  const std::string passB = t.substr(b, a - b);
  for (const char* line : {
           "  outcome      cleanup ran (1,000,000 bytes free, threshold 1,610,612,736; 12 days since the last cleanup, "
           "CleanTime 10 days)\n",
           "  TempDir      D:\\Temp\n", "  task list    read, 3 names\n",
           "  set out to   delete 3 files, 320 bytes; keep 3 by name, 2 young, 1 subfolder\n",
           "  deleted      2 files, 300 bytes\n", "  scheduled    1 file, 20 bytes (deleted at the next start)\n",
           "  left         0 files, 0 bytes\n", "               scheduled  D:\\Temp\\held.part (error 32)\n",
           "  finished     LastCleanTime 1765871012 (2025-12-16 07:43:32 UTC) written\n"}) {
    EXPECT_TRUE(Has(passB, line)) << line << "\n" << passB;
  }
  EXPECT_TRUE(Has(t.substr(c, b - c), "stopped: space not low (1,000,000 bytes free, threshold 1,610,612,736)"));
  EXPECT_TRUE(Has(t.substr(a), "stopped: not due (12 days since the last cleanup, CleanTime 10 days)"));
}

TEST_F(InspectHistory, ACutLastLineShowsAsSuchAndItsPassAsUnfinished) {
  std::vector<std::string> lines =
      CleaningPass(kJournalNow, "D", {{"a.tmp", 1, "deleted"}, {"b.tmp", 2, ""}, {"c.tmp", 3, ""}});
  const std::string next = JournalRecord(kJournalNow + 1, "D", "deletion", "\"index\":1,\"path\":\"D:\\\\Temp\\\\b.t");
  lines.push_back(next.substr(0, next.size() - 1));
  WriteJournal(current(), lines, true);
  const SCommandRun run = History();
  EXPECT_EQ(run.code, 0);
  EXPECT_TRUE(Has(run.out, "1 pass recorded")) << run.out;
  EXPECT_TRUE(Has(run.out, "  deleted      1 file, 1 byte\n")) << run.out;
  EXPECT_TRUE(Has(run.out, "  UNFINISHED   no end record: 1 of 3 files planned had their deletion call")) << run.out;
  EXPECT_TRUE(Has(run.out, "  damaged      line 5 of j.jsonl: cut short: it ends inside the record")) << run.out;
  EXPECT_TRUE(Has(run.out, "\"event\":\"deletion\",\"index\":1,\"path\":\"D:\\\\Temp\\\\b.t\n")) << run.out;

  // The pass that died left no line feed; the next one's first record follows on the same line.
  std::ofstream(current(), std::ios::binary | std::ios::app) << PassRecord(kJournalNow + 60, "E", "notDue") << "\n";
  const SCommandRun again = History();
  EXPECT_TRUE(Has(again.out, "2 passes recorded")) << again.out;
  EXPECT_TRUE(Has(again.out, "pass E, 2025-12-17 07:44:30 UTC")) << again.out;
  EXPECT_TRUE(Has(again.out, "stopped: not due")) << again.out;
  EXPECT_TRUE(Has(again.out, "line 5 of j.jsonl: cut short")) << again.out;
}

TEST_F(InspectHistory, ADamagedLineInTheMiddleIsShownAndTheRestIsRead) {
  WriteJournal(current(), {PassRecord(kJournalNow - 60, "F", "notDue"), "\x1b[2J{\"time\":oops}",
                           JournalRecord(kJournalNow - 30, "F", "pass", "\"outcome\":1"),
                           PassRecord(kJournalNow, "G", "noClientKey")});
  const SCommandRun run = History();
  EXPECT_EQ(run.code, 0);
  EXPECT_TRUE(Has(run.out, "2 passes recorded")) << run.out;
  const std::size_t g = At(run.out, "pass G");
  const std::size_t stray = At(run.out, "damaged lines that name no pass\n");
  const std::size_t f = At(run.out, "pass F");
  ASSERT_LT(g, stray) << run.out;
  ASSERT_LT(stray, f) << run.out;
  // A terminal never sees the escape character itself.
  EXPECT_TRUE(Has(run.out, "  damaged      line 2 of j.jsonl: not JSON at byte 1\n"
                           "               \\x1b[2J{\"time\":oops}\n")) << run.out;
  EXPECT_TRUE(Has(run.out.substr(f), "line 3 of j.jsonl: not a record: \"outcome\" is not a text")) << run.out;
  EXPECT_TRUE(Has(run.out, "stopped: no client key")) << run.out;
}

// A turn-over cut short between its copy and its emptying: the older file holds the start of
// the current one. Each record is taken once, in both forms, and the header says why.
TEST_F(InspectHistory, ARecordInBothFilesIsCountedOnce) {
  std::vector<std::string> lines =
      CleaningPass(kJournalNow, "S", {{"a.tmp", 100, "deleted"}, {"b.tmp", 200, "deleted"}, {"c.tmp", 5, "scheduled"}});
  WriteJournal(older(), lines);
  lines.push_back(EndRecord(kJournalNow + 2, "S", "{\"files\":2,\"bytes\":300}", "{\"files\":1,\"bytes\":5}",
                            "{\"files\":0,\"bytes\":0}"));
  WriteJournal(current(), lines);
  const SCommandRun text = History();
  EXPECT_EQ(text.code, 0);
  EXPECT_TRUE(Has(text.out, "j.1.jsonl: " + std::to_string(fs::file_size(older())) +
                                " bytes, a copy of the start of the current file (a turn-over cut short): its lines "
                                "are read there, once\n"))
      << text.out;
  EXPECT_TRUE(Has(text.out, "1 pass recorded")) << text.out;
  EXPECT_TRUE(Has(text.out, "  deleted      2 files, 300 bytes\n")) << text.out;
  EXPECT_TRUE(Has(text.out, "  finished     ")) << text.out;

  // Without the end record the deletion records make the totals: still once each.
  lines.pop_back();
  WriteJournal(current(), lines);
  const SCommandRun unfinished = History();
  EXPECT_TRUE(Has(unfinished.out, "  deleted      2 files, 300 bytes\n")) << unfinished.out;
  EXPECT_TRUE(Has(unfinished.out, "  scheduled    1 file, 5 bytes (deleted at the next start)\n")) << unfinished.out;
  EXPECT_TRUE(Has(unfinished.out, "3 of 3 files planned had their deletion call")) << unfinished.out;

  std::string want;
  for (const std::string& line : lines) want += line + "\n";
  EXPECT_EQ(History({u"--json"}).out, want);
}

// The passes that did not run say why, in words.
TEST_F(InspectHistory, APassThatDidNotRunSaysWhy) {
  const struct {
    std::string record;
    const char* words;
  } cases[] = {
      {JournalRecord(kJournalNow, "T", "pass", "\"outcome\":\"anotherPassRunning\""),
       "  outcome      did not run: another pass was running\n"},
      {JournalRecord(kJournalNow, "T", "pass", "\"outcome\":\"passLockUnavailable\",\"lockError\":6"),
       "  outcome      did not run: the system would not make the lock that keeps passes apart (error 6)\n"},
  };
  for (const auto& c : cases) {
    WriteJournal(current(), {c.record});
    const SCommandRun run = History();
    EXPECT_TRUE(Has(run.out, c.words)) << run.out;
    EXPECT_FALSE(Has(run.out, "UNFINISHED")) << run.out;
  }
}

TEST_F(InspectHistory, LastShowsTheNewestPassesOnly) {
  WriteThreePasses(older(), current());
  const SCommandRun two = History({u"--last", u"2"});
  EXPECT_EQ(two.code, 0);
  EXPECT_TRUE(Has(two.out, "3 passes recorded, the 2 newest, newest first")) << two.out;
  EXPECT_TRUE(Has(two.out, "pass C") && Has(two.out, "pass B")) << two.out;
  EXPECT_FALSE(Has(two.out, "pass A")) << two.out;

  // A count beyond the passes there are, the same on every build (no 32-bit size).
  const SCommandRun many = History({u"--last", u"99999999999"});
  EXPECT_EQ(many.code, 0);
  EXPECT_TRUE(Has(many.out, "3 passes recorded, newest first")) << many.out;

  const SCommandRun json = History({u"--json", u"--last", u"1"});
  EXPECT_EQ(json.out, PassRecord(kJournalNow, "C", "spaceNotLow") + "\n");
}

TEST_F(InspectHistory, JsonGivesTheRecordsPassByPassInTheFormOfThePlanCommand) {
  WriteThreePasses(older(), current());
  // White space, a raw UTF-8 name, an escaped slash and a key of a later version.
  std::ofstream(current(), std::ios::binary | std::ios::app)
      << "{ \"time\": " << kJournalNow + 5 << ", \"offset\": 3600, \"pass\": \"H\", \"event\": \"pass\", "
      << "\"outcome\": \"noTempDir\", \"tempDir\": \"D:\\/T\xc3\xa9mp\", \"later\": [1.5e3, {\"x\": null}] }\r\n";
  const SCommandRun run = History({u"--json"});
  EXPECT_EQ(run.code, 0);
  std::vector<std::string> expected = {
      "{\"time\":" + std::to_string(kJournalNow + 5) +
          ",\"offset\":3600,\"pass\":\"H\",\"event\":\"pass\",\"outcome\":\"noTempDir\",\"tempDir\":\"D:/T\\u00e9mp\","
          "\"later\":[1500.0,{\"x\":null}]}",
      PassRecord(kJournalNow, "C", "spaceNotLow")};
  const std::vector<std::string> b = CleaningPass(
      kJournalNow - kJournalDay, "B",
      {{"old.tmp", 100, "deleted"}, {"held.part", 20, "scheduled", "32"}, {"late.tmp", 200, "deleted"}});
  expected.insert(expected.end(), b.begin(), b.end());
  expected.push_back(EndRecord(kJournalNow - kJournalDay + 2, "B", "{\"files\":2,\"bytes\":300}",
                               "{\"files\":1,\"bytes\":20}", "{\"files\":0,\"bytes\":0}"));
  expected.push_back(PassRecord(kJournalNow - 3 * kJournalDay, "A", "notDue"));
  std::string want;
  for (const std::string& line : expected) want += line + "\n";
  EXPECT_EQ(run.out, want);
}

TEST_F(InspectHistory, JsonShowsADamagedLineInItsPassAndOneThatNamesNone) {
  const std::string cut = "{\"time\":7,\"offset\":0,\"pass\":\"K\",\"event\":\"pass\",\"outcome\":\"ran\",\"tempDir\":\"C:";
  WriteJournal(current(), {cut, "\xff\xfe", PassRecord(9, "L", "notDue")});
  const SCommandRun run = History({u"--json"});
  EXPECT_EQ(run.code, 0);
  const std::string file = AsciiJson(TextToJson(current().u16string()));
  const std::string head = AsciiJson(TextToJson(std::u16string(cut.begin(), cut.end())));
  EXPECT_EQ(run.out,
            PassRecord(9, "L", "notDue") + "\n" +
                "{\"time\":null,\"offset\":null,\"pass\":null,\"event\":\"damaged\",\"file\":" + file +
                ",\"line\":2,\"damage\":\"malformed\",\"reason\":\"not JSON at byte 1\",\"bytes\":2,"
                "\"head\":\"\\ufffd\\ufffd\"}\n"
                "{\"time\":7,\"offset\":0,\"pass\":\"K\",\"event\":\"damaged\",\"file\":" + file +
                ",\"line\":1,\"damage\":\"cut\",\"reason\":\"cut short: it ends inside the record, after " +
                std::to_string(cut.size()) + " bytes\",\"bytes\":" + std::to_string(cut.size()) + ",\"head\":" + head +
                "}\n");
}

TEST_F(InspectHistory, NoJournalOrAnEmptyOneIsNoPassesAndExitCodeZero) {
  for (const bool exists : {false, true}) {
    if (exists) WriteJournal(current(), {});
    const SCommandRun text = History();
    EXPECT_EQ(text.code, 0);
    EXPECT_EQ(text.err, "");
    EXPECT_TRUE(Has(text.out, "j.jsonl: " + std::string(exists ? "0 bytes, 0 lines" : "not there"))) << text.out;
    EXPECT_TRUE(Has(text.out, "j.1.jsonl: not there")) << text.out;
    EXPECT_TRUE(Has(text.out, "no passes recorded\n")) << text.out;
    const SCommandRun json = History({u"--json"});
    EXPECT_EQ(json.code, 0);
    EXPECT_EQ(json.out, "");
  }
  // Only a name ending in .jsonl has an older file beside it.
  WriteJournal(dir_.path() / "j.txt", {PassRecord(1, "M", "notDue")});
  WriteJournal(dir_.path() / "j.1.txt", {PassRecord(0, "N", "notDue")});
  const SCommandRun plain = RunCommand(RunHistoryCommand, {u"--file", (dir_.path() / "j.txt").u16string()});
  EXPECT_TRUE(Has(plain.out, "1 pass recorded")) << plain.out;
  EXPECT_FALSE(Has(plain.out, "j.1.txt")) << plain.out;
}

TEST_F(InspectHistory, AJournalThatCannotBeReadGivesExitCodeOneAndTheRestIsShown) {
  WriteJournal(older(), {PassRecord(kJournalNow, "P", "notDue")});
  fs::create_directories(current());  // there, but no file
  const SCommandRun run = History();
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(Has(run.err, "j.jsonl: there, but cannot be read")) << run.err;
  EXPECT_TRUE(Has(run.out, "pass P")) << run.out;
}

TEST_F(InspectHistory, ALineLongerThanAnyRecordIsNotReadButShown) {
  const std::string huge = "{\"time\":3,\"offset\":0,\"pass\":\"Q\",\"event\":\"pass\",\"outcome\":\"ran\",\"x\":\"" +
                           std::string(1100000, 'x') + "\"}";
  WriteJournal(current(), {huge, PassRecord(kJournalNow, "R", "notDue")});
  const SCommandRun run = History();
  EXPECT_EQ(run.code, 0);
  EXPECT_TRUE(Has(run.out, "2 passes recorded")) << run.out.substr(0, 2000);
  EXPECT_TRUE(Has(run.out, "line 1 of j.jsonl: longer than 1048576 bytes: not read")) << run.out.substr(0, 2000);
  EXPECT_LT(run.out.size(), 4000u);
}

TEST(InspectHistoryUsage, WrongArgumentsGiveTheUsageAndExitCodeTwo) {
  const std::vector<Args> wrong = {{u"--last", u"0"}, {u"--last", u"-1"}, {u"--last", u"x"},
                                   {u"--last", u"99999999999999999999999"}, {u"--last"}, {u"--file"},
                                   {u"--file", u""}, {u"--bogus"}, {u"extra"}};
  for (const Args& args : wrong) {
    const SCommandRun run = RunCommand(RunHistoryCommand, args);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "usage: purgelet-inspect history [--json] [--file FILE] [--last N]\n");
  }
}

}  // namespace

}  // namespace pellorin
