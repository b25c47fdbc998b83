// A pass writes its journal in a real folder, and the support tool's history command reads it back: a file
// name that no JSON string can carry comes back exactly, and a pass far larger than the journal
// keeps still shows its outcome, its decision and its totals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "apps/inspect/journal_history.h"
#include "cleanup/pass_journal.h"
#include "cleanup/purgelet_pass.h"
#include "tests/cleanup/cleanup_fakes.h"
#include "tests/inspect/command_run.h"
#include "tests/support/temp_folder.h"

namespace pellorin {

namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kNow = 1767225600;  // 2026-01-01 00:00:00 UTC

bool Has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

std::vector<std::string> LinesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; start < bytes.size(); start = end + 1) {
    end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(start, end - start));
  }
  return lines;
}

// Short of space, never cleaned, every file in D:\Temp old and unprotected.
SFakeWorld DueWorld(const std::vector<std::u16string>& names) {
  SFakeWorld world;
  world.clock.now = kNow;
  world.settings.values[u"TempDir"] = u"D:\\Temp";
  auto& entries = world.directory.folders[u"D:\\Temp\\*.*"];
  for (const std::u16string& name : names) {
    entries.push_back(CFakeDirectory::File(name, kNow - 40 * kDay));
    entries.back().size = 1000;
  }
  world.registry.qwords[u"LastCleanTime"] = 0;
  return world;
}

class JournalRoundTrip : public ::testing::Test {
 protected:
  // The pass of `world`, its journal in this test's own folder.
  void RunPass(SFakeWorld& world) {
    const std::unique_ptr<IPassJournal> journal = OpenPassJournal(folder().u16string());
    SCleanupEnv env = world.Env();
    env.journal = journal.get();
    RunPurgeletPass(env, 4242);
  }
  fs::path folder() const { return dir_.path() / "Pellorin"; }
  fs::path current() const { return folder() / "purgelet-journal.jsonl"; }
  fs::path older() const { return folder() / "purgelet-journal.1.jsonl"; }

  CTempFolder dir_;
};

TEST_F(JournalRoundTrip, ANameWithALoneSurrogateComesBackExactly) {
  const std::u16string held = std::u16string(u"held") + char16_t(0xDBFF) + u".incomplete";
  SFakeWorld world = DueWorld({u"old.tmp", held});
  world.remover.inUse = {u"D:\\Temp\\" + held};
  RunPass(world);
  ASSERT_EQ(world.remover.calls.back(), u"schedule:D:\\Temp\\" + held);

  CJournalHistory history(false);
  history.AddFile(current().u16string());
  std::uint64_t line = 0;
  for (const std::string& text : LinesOf(ReadWholeFile(current()))) {
    EXPECT_FALSE(Json::parse(text, nullptr, false).is_discarded()) << "strict JSON: " << text;
    history.AddLine(text, {0, ++line});
  }
  ASSERT_EQ(history.entries().size(), 1u);
  const SPassHistory& pass = history.entries()[0];
  EXPECT_TRUE(pass.damaged.empty()) << pass.damaged[0].reason;
  ASSERT_EQ(pass.undeleted.size(), 1u);
  EXPECT_EQ(pass.undeleted[0].name, held);
  EXPECT_EQ(pass.undeleted[0].outcome, "scheduled");
  EXPECT_EQ(pass.plannedFiles, 2u);
}

// 100,000 files deleted: far more records than the journal keeps. The pass's head and end stay,
// its per-file records stop where the journal's bound would be passed, and say how many are
// left out.
TEST_F(JournalRoundTrip, APassOfAHundredThousandDeletionsShowsItsOutcomeDecisionAndTotals) {
  std::vector<std::u16string> names;
  for (int i = 0; i < 100000; ++i) {
    const std::string digits = std::to_string(100000 + i);
    names.push_back(u"download-" + std::u16string(digits.begin(), digits.end()) + u".incomplete");
  }
  SFakeWorld world = DueWorld(names);
  // An earlier pass of 2,000 files, so that this one starts in a file it cannot fill.
  SFakeWorld earlier = DueWorld(std::vector<std::u16string>(names.begin(), names.begin() + 2000));
  earlier.clock.now = kNow - 20 * kDay;
  RunPass(earlier);
  RunPass(world);
  ASSERT_EQ(world.remover.calls.size(), 100000u);

  for (const fs::path& file : {older(), current()}) {
    if (fs::exists(file)) {
      EXPECT_LE(fs::file_size(file), kJournalLimitBytes) << file;
    }
  }
  // Its blocks turned the file over: the new one starts with its head, once.
  const std::vector<std::string> lines = LinesOf(ReadWholeFile(current()));
  ASSERT_GE(lines.size(), 3u);
  const std::string pass = "\"pass\":\"" + std::to_string(kNow) + "-4242\",\"event\":\"";
  EXPECT_TRUE(Has(lines[0], pass + "pass\"")) << lines[0];
  EXPECT_TRUE(Has(lines[1], pass + "decision\"")) << lines[1];
  EXPECT_FALSE(Has(lines[2], pass + "decision\"")) << lines[2];
  const SCommandRun run = RunCommand(RunHistoryCommand, {u"--file", current().u16string(), u"--last", u"1"});
  EXPECT_EQ(run.code, 0) << run.err;
  for (const char* line : {
           "  outcome      cleanup ran (",
           "  task list    read, 0 names\n",
           "  set out to   delete 100,000 files, 100,000,000 bytes\n",
           "  deleted      100,000 files, 100,000,000 bytes\n",
           "  scheduled    0 files, 0 bytes (deleted at the next start)\n",
           "  left         0 files, 0 bytes\n",
           "  finished     LastCleanTime 1767225600 (2026-01-01 00:00:00 UTC) written\n",
       }) {
    EXPECT_TRUE(Has(run.out, line)) << line << "\n" << run.out;
  }
  EXPECT_TRUE(Has(run.out, "  left out     the list of ")) << run.out;
  EXPECT_TRUE(Has(run.out, "  left out     the records of ")) << run.out;
  EXPECT_FALSE(Has(run.out, "damaged")) << run.out;
}

// A pass killed at a deletion call leaves on disk every block written before it: history shows
// it unfinished, with how far it came by what the blocks hold.
TEST_F(JournalRoundTrip, AKilledPassShowsInHistoryWithItsProgress) {
  const struct {
    const char* name;
    std::int64_t millisecondsPerCall;  // the steady clock moves on at each deletion call
    std::size_t killedAt;              // the deletion call at which the pass dies, from 1
    const char* shown;
  } cases[] = {
      // Blocks of 256 records: 599 calls made, two blocks written.
      {"by the count", 0, 600, "  UNFINISHED   no end record: 512 of 600 files planned had their deletion call;"},
      // A block due when a record comes 100 ms after its first: two blocks of 4 written.
      {"by the time", 40, 11, "  UNFINISHED   no end record: 8 of 600 files planned had their deletion call;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder());
    std::vector<std::u16string> names;
    for (int i = 0; i < 600; ++i) {
      const std::string digits = std::to_string(1000 + i);
      names.push_back(u"f" + std::u16string(digits.begin(), digits.end()) + u".tmp");
    }
    SFakeWorld world = DueWorld(names);
    std::size_t calls = 0;
    std::string left;  // the journal as the killed pass left it
    world.remover.onDelete = [&] {
      world.clock.steady += c.millisecondsPerCall;
      if (++calls == c.killedAt) left = ReadWholeFile(current());
    };
    RunPass(world);
    const fs::path killed = dir_.path() / "killed.jsonl";
    std::ofstream(killed, std::ios::binary) << left;
    const SCommandRun run = RunCommand(RunHistoryCommand, {u"--file", killed.u16string()});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(Has(run.out, c.shown)) << run.out;
    EXPECT_TRUE(Has(run.out, "  set out to   delete 600 files, 600,000 bytes\n")) << run.out;
    EXPECT_FALSE(Has(run.out, "damaged")) << run.out;
  }
}

}  // namespace

}  // namespace pellorin
