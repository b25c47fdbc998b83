// purgelet-inspect as a whole: the help, the version, and wrong usage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/inspect/command_run.h"

namespace pellorin {

namespace {

constexpr const char* kUsage =
    "usage: purgelet-inspect link [--utf16-hex] | tasklist FILE | plan [--json] [options] | "
    "history [--json] [--file FILE] [--last N] | help | --version\n";

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(InspectProgram, HelpNamesEveryCommandWithItsOptionsOnStandardOutput) {
  for (const Args& args : {Args{u"--help"}, Args{u"help"}}) {
    const SCommandRun run = RunCommand(RunInspect, args);
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err, "");
    for (const char* part : {"\n  link [--utf16-hex]\n", "\n  tasklist FILE\n",
                             "\n  plan [--json] [--settings FILE] [--tasklist FILE] [--now SECONDS] "
                             "[--last-clean-time SECONDS]\n",
                             "\n  history [--json] [--file FILE] [--last N]\n", "      --last N ", "      --utf16-hex ",
                             "      --last-clean-time SECONDS ", "\n  --version\n", "Exit codes: "}) {
      EXPECT_TRUE(Has(run.out, part)) << part << "\n" << run.out;
    }
  }
  // One command's own, asked either way.
  for (const Args& args : {Args{u"help", u"history"}, Args{u"history", u"--help"}}) {
    const SCommandRun run = RunCommand(RunInspect, args);
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out.rfind("usage: purgelet-inspect history [--json] [--file FILE] [--last N]\n", 0), 0u) << run.out;
    EXPECT_FALSE(Has(run.out, "tasklist")) << run.out;
  }
}

TEST(InspectProgram, VersionIsTheProjectVersion) {
  const SCommandRun run = RunCommand(RunInspect, {u"--version"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, "purgelet-inspect " PELLORIN_PROJECT_VERSION "\n");
  EXPECT_EQ(run.err, "");
}

TEST(InspectProgram, WrongUsageGivesTheUsageOnStandardErrorAndExitCodeTwo) {
  const std::vector<Args> wrong = {{},
                                   {u"bogus"},
                                   {u"--Help"},
                                   {u"help", u"bogus"},
                                   {u"help", u"plan", u"more"},
                                   {u"--version", u"x"},
                                   {u"--help", u"x"},
                                   {u"history", u"--bogus"}};
  for (const Args& args : wrong) {
    const SCommandRun run = RunCommand(RunInspect, args);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, "");
    // A command's own wrong usage gives that command's usage.
    if (args.size() == 2 && args[0] == u"history") {
      EXPECT_TRUE(Has(run.err, "usage: purgelet-inspect history"));
    } else {
      EXPECT_EQ(run.err, kUsage);
    }
  }
}

}  // namespace

}  // namespace pellorin
