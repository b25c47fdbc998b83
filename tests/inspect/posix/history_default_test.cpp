// purgelet-inspect history without --file: Purgelet's own journal, found where the native build
// keeps the local application data ($XDG_STATE_HOME, or $HOME/.local/state).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/inspect/command_run.h"
#include "tests/inspect/journal_lines.h"
#include "tests/support/temp_folder.h"

namespace pellorin {

namespace {

namespace fs = std::filesystem;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(InspectHistoryDefault, ReadsBothFilesOfPurgeletsOwnJournal) {
  const CTempFolder dir;
  const fs::path folder = dir.path() / "Trumvale" / "Pellorin";
  fs::create_directories(folder);
  WriteJournal(folder / "purgelet-journal.1.jsonl", {PassRecord(kJournalNow - kJournalDay, "S", "notDue")});
  WriteJournal(folder / "purgelet-journal.jsonl", {PassRecord(kJournalNow, "T", "spaceNotLow")});
  ASSERT_EQ(setenv("XDG_STATE_HOME", dir.path().c_str(), 1), 0);
  const SCommandRun run = RunCommand(RunHistoryCommand, {});
  EXPECT_EQ(run.code, 0);
  EXPECT_TRUE(Has(run.out, "Trumvale\\Pellorin\\purgelet-journal.1.jsonl: ")) << run.out;
  EXPECT_TRUE(Has(run.out, "2 passes recorded, newest first")) << run.out;
  EXPECT_LT(run.out.find("pass T"), run.out.find("pass S")) << run.out;
}

TEST(InspectHistoryDefault, NoLocalApplicationDataFolderIsExitCodeOne) {
  ASSERT_EQ(unsetenv("XDG_STATE_HOME"), 0);
  ASSERT_EQ(unsetenv("HOME"), 0);
  const SCommandRun run = RunCommand(RunHistoryCommand, {});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(Has(run.err, "--file")) << run.err;
}

}  // namespace

}  // namespace pellorin
