// purgelet-inspect plan, run in-process on a real folder, next to a real pass over the same
// seams: the plan shows the pass's decision.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "apps/inspect/inspect.h"
#include "cleanup/purgelet_pass.h"
#include "cleanup/task_list_names.h"
#include "tests/cleanup/cleanup_fakes.h"
#include "tests/support/file_time.h"
#include "tests/support/task_list_writer.h"
#include "tests/support/temp_folder.h"

namespace pellorin {

namespace {

namespace fs = std::filesystem;
constexpr std::int64_t kDay = 86400;

class InspectPlan : public ::testing::Test {
 protected:
  void SetUp() override {
    now_ = SystemClock().Now();
    temp_ = dir_.path() / "Temp";
    fs::create_directories(temp_ / "sub");
    for (const auto& [name, age] : {std::pair{"old.tmp", 40 * kDay}, std::pair{"Movie.avi.part", 40 * kDay},
                                    std::pair{"young.tmp", 2 * kDay}}) {
      std::ofstream(temp_ / name) << "x";
      ASSERT_TRUE(SetLastWriteTime(temp_ / name, now_ - age)) << name;
    }
    // No byte-order mark: the ANSI code page, as the profile functions read it.
    std::ofstream(settings_ = dir_.path() / "preferences.ini", std::ios::binary)
        << "[Ormel]\r\nCleanSpace=1e30\r\nTempDir=" << temp_.string() << "\r\n";
    taskList_ = dir_.path() / "TaskList.pqx";
    WriteTaskList(TaskListBytes({{{STaskFixture{0, u"", 0, u"", 0, {u"ed2k://|file|Movie.avi|1|0123456789ABCDEF0123456789ABCDEF|/"}}}}}));
  }

  void WriteTaskList(const std::string& bytes) { ASSERT_TRUE(WriteFileBytes(taskList_, bytes)); }

  std::string Plan(bool json = true) {
    const fs::path outPath = dir_.path() / "plan.json";
    std::FILE* out = std::fopen(outPath.string().c_str(), "wb");
    Args args = {u"--settings", settings_.u16string(), u"--tasklist", taskList_.u16string(),
                 u"--now", Digits(now_), u"--last-clean-time", u"0"};
    if (json) args.insert(args.begin(), u"--json");
    EXPECT_EQ(RunPlanCommand(args, nullptr, out, stderr), 0);
    std::fclose(out);
    std::ifstream file(outPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }

  // The same pass over the same seams as the plan, with a client key that was never cleaned.
  void RunPass() {
    const auto settings = OpenSettingsFile(settings_.u16string());
    CFakeRegistry registry;
    CTaskListFileNameSource names(taskList_.u16string());
    CFakeWaiter waiter;
    const SCleanupEnv env{*settings, registry, SystemDiskSpace(), SystemDirectoryReader(), SystemFileRemover(), names,
                          SystemClock(), waiter};
    RunPurgeletPass(env);
    EXPECT_EQ(registry.writes, 1);
  }

  static std::u16string Digits(std::int64_t n) {
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
  }

  CTempFolder dir_;
  fs::path temp_, settings_, taskList_;
  std::int64_t now_ = 0;
};

bool Has(const std::string& json, const std::string& part) { return json.find(part) != std::string::npos; }

TEST_F(InspectPlan, NamesWhatThePassDeletes) {
  const std::string plan = Plan();
  EXPECT_TRUE(Has(plan, "\"cleanupWouldRun\":true")) << plan;
  EXPECT_TRUE(Has(plan, "\"taskList\":\"read\",\"taskListReason\":null,\"taskListError\":null,\"taskListTries\":1,"
                        "\"protectedNames\":[\"Movie\"]"))
      << plan;
  EXPECT_TRUE(Has(plan, "\"tempDirState\":\"set\"")) << plan;
  EXPECT_TRUE(Has(plan, "\"ageDays\":40,\"size\":1,")) << plan;
  EXPECT_TRUE(Has(plan, "\"deleteBytes\":1}")) << plan;
  EXPECT_TRUE(Has(plan, "\"keptBy\":\"Movie\",\"keptByIndex\":0,\"verdict\":\"keptByName\",\"deletePath\":null"));
  EXPECT_TRUE(Has(plan, "\"reason\":\"young\",\"ageDays\":2"));
  EXPECT_TRUE(Has(plan, "\"reason\":\"subfolder\""));
  EXPECT_TRUE(Has(plan, "old.tmp\"],\"deletePaths\":[")) << plan;
  EXPECT_EQ(plan.find("\"deleteOrder\":[\""), plan.rfind("\"deleteOrder\":[\""));

  RunPass();
  EXPECT_FALSE(fs::exists(temp_ / "old.tmp"));
  EXPECT_TRUE(fs::exists(temp_ / "Movie.avi.part"));
  EXPECT_TRUE(fs::exists(temp_ / "young.tmp"));
}

TEST_F(InspectPlan, SaysWhyThereIsNoTaskList) {
  fs::remove(taskList_);
  const std::string plan = Plan();
  EXPECT_TRUE(Has(plan, "\"taskList\":\"absent\",\"taskListReason\":\"noFile\",\"taskListError\":2,")) << plan;
}

#ifndef _WIN32
// The journal's own files are old files like others when TempDir names their folder; the plan
// keeps them, as the pass does. (Natively the local application data folder is
// $XDG_STATE_HOME.)
TEST_F(InspectPlan, TheJournalsOwnFilesAreKept) {
  const fs::path state = dir_.path() / "state";
  const fs::path folder = state / "Trumvale" / "Pellorin";
  fs::create_directories(folder);
  std::ofstream(folder / "purgelet-journal.jsonl") << "{}\n";
  ASSERT_TRUE(SetLastWriteTime(folder / "purgelet-journal.jsonl", now_ - 40 * kDay));
  std::ofstream(settings_, std::ios::binary) << "[Ormel]\r\nCleanSpace=1e30\r\nTempDir=" << folder.string() << "\r\n";
  const char* before = std::getenv("XDG_STATE_HOME");
  const std::string saved = before != nullptr ? before : "";
  setenv("XDG_STATE_HOME", state.c_str(), 1);
  const std::string plan = Plan();
  if (before != nullptr) setenv("XDG_STATE_HOME", saved.c_str(), 1);
  else unsetenv("XDG_STATE_HOME");
  EXPECT_TRUE(Has(plan, "\"verdict\":\"keptAsJournal\"")) << plan;
  EXPECT_TRUE(Has(plan, "\"deleteOrder\":[],")) << plan;
}
#endif

// The text form shows what comes from outside (settings, names, file names) as history shows
// it: a control character never reaches the terminal, it is shown as \xNN.
TEST_F(InspectPlan, TheTextFormEscapesControlCharactersAsHistoryDoes) {
  std::ofstream(settings_, std::ios::binary) << "[Ormel]\r\nCleanSpace=\x1b[2J1e30\r\nTempDir=" << temp_.string()
                                             << "\r\n";
  const std::u16string name = u"Movie\x1b]0;owned\x07";
  WriteTaskList(TaskListBytes({{{STaskFixture{0, u"", 0, u"", 0, {u"ed2k://|file|" + name + u".avi|1|0123456789ABCDEF0123456789ABCDEF|/"}}}}}));
#ifndef _WIN32
  // A name Windows refuses, natively a file like any other.
  std::ofstream(temp_ / "Movie\x1b]0;owned\x07 old\x1b[2J.tmp") << "x";
  ASSERT_TRUE(SetLastWriteTime(temp_ / "Movie\x1b]0;owned\x07 old\x1b[2J.tmp", now_ - 40 * kDay));
#endif
  const std::string text = Plan(false);
  for (const char c : text) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c) << "\n" << text;
  EXPECT_TRUE(Has(text, "CleanSpace         \"\\x1b[2J1e30\" -> 1.5 GB")) << text;
#ifndef _WIN32
  EXPECT_TRUE(Has(text, "Movie\\x1b]0;owned\\x07 old\\x1b[2J.tmp   kept by \"Movie\\x1b]0;owned\\x07\"")) << text;
#endif
}

TEST_F(InspectPlan, DamagedTaskListKeepsEveryOldFile) {
  const std::string whole = TaskListBytes({{{STaskFixture{0, u"", 0, u"", 0, {u"ed2k://|file|x.avi|1|0123456789ABCDEF0123456789ABCDEF|/"}}}}});
  WriteTaskList(whole.substr(0, whole.size() - 9));
  const std::string plan = Plan();
  EXPECT_TRUE(Has(plan, "\"taskListRead\":true,\"taskList\":\"damaged\"")) << plan;
  EXPECT_TRUE(Has(plan, "\"verdict\":\"keptByTaskList\""));
  EXPECT_TRUE(Has(plan, "\"deleteOrder\":[],\"deletePaths\":[],\"deleteBytes\":0}")) << plan;

  RunPass();
  EXPECT_TRUE(fs::exists(temp_ / "old.tmp"));
  EXPECT_TRUE(fs::exists(temp_ / "Movie.avi.part"));
}

}  // namespace

}  // namespace pellorin
