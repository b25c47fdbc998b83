// purgelet-inspect history on files that no journal writer makes: whatever a file holds, the
// command answers with one of its own exit codes, and allocates no more than its bound.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "apps/inspect/journal_history.h"
#include "tests/inspect/command_run.h"
#include "tests/support/allocation_meter.h"
#include "tests/support/temp_folder.h"

namespace pellorin {

namespace {

namespace fs = std::filesystem;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Lines of one form, numbered from 0, written in large pieces.
void WriteLines(const fs::path& path, std::size_t count, const std::function<std::string(std::size_t)>& line) {
  std::ofstream file(path, std::ios::binary);
  std::string piece;
  for (std::size_t i = 0; i < count; ++i) {
    piece += line(i) + "\n";
    if (piece.size() > (1 << 20)) {
      file << piece;
      piece.clear();
    }
  }
  file << piece;
}

// Lines of the files of many passes. The sanitizers make each line some twenty times slower:
// there a fiftieth of them shows the same, below the bound instead of against it.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kLines = 2000;
#else
constexpr std::size_t kLines = 100000;
#endif

// What a pass may hold beyond the passes the history keeps: one line read and taken apart, the
// answer of one entry, the reading buffers.
constexpr std::size_t kBound = kHistoryHeldBytes + (std::size_t{48} << 20);

TEST(HistoryBounds, AnyFileGivesAnAnswerWithinTheBound) {
  const CTempFolder dir;
  const struct {
    const char* name;
    std::function<void(const fs::path&)> write;
    std::string shows;  // a part of the text form
  } cases[] = {
      {"records cut short, each of a pass of its own",
       [](const fs::path& p) {
         WriteLines(p, kLines, [](std::size_t i) {
           return "{\"time\":" + std::to_string(i) + ",\"offset\":0,\"pass\":\"" + std::to_string(i) +
                  "-4242\",\"event\":\"deletion\",\"name\":\"download-" + std::to_string(i) + ".part";
         });
       },
       std::to_string(kLines) + " passes recorded, "},
      {"whole records, each of a pass of its own",
       [](const fs::path& p) {
         WriteLines(p, kLines, [](std::size_t i) {
           return "{\"time\":" + std::to_string(i) + ",\"offset\":0,\"pass\":\"" + std::to_string(i) +
                  "-4242\",\"event\":\"pass\",\"outcome\":\"notDue\",\"thresholdBytes\":1610612736,"
                  "\"freeBytes\":1073741824,\"cleanTimeDays\":10,\"lastCleanTime\":0,\"daysSince\":3,"
                  "\"tempDir\":\"D:\\\\Downloads\\\\Temp\",\"tempDirState\":\"set\"}";
         });
       },
       std::to_string(kLines) + " passes recorded, newest first\n\npass " + std::to_string(kLines - 1) + "-4242"},
      {"nesting far deeper than a record",
       [](const fs::path& p) {
         WriteLines(p, 8, [](std::size_t i) {
           const std::string open = i % 2 ? "{\"a\":" : "[";
           const std::string close = i % 2 ? "}" : "]";
           std::string line;
           for (int k = 0; k < 100000; ++k) line += open;
           for (int k = 0; k < 100000; ++k) line += close;
           return line;
         });
       },
       "not a record: nested more than 16 deep"},
      {"one line of 100 MB",
       [](const fs::path& p) {
         std::ofstream file(p, std::ios::binary);
         file << "{\"time\":1,\"offset\":0,\"pass\":\"1-1\",\"event\":\"pass\",\"outcome\":\"ran\",\"tempDir\":\"";
         const std::string block(1 << 20, 'x');
         for (int i = 0; i < 100; ++i) file << block;
         file << "\"}\n";
       },
       "line 1 of j.jsonl: longer than 1048576 bytes: not read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = dir.path() / "j.jsonl";
    c.write(path);
    for (const bool json : {false, true}) {
      Args args = {u"--file", path.u16string()};
      if (json) args.push_back(u"--json");
      const CAllocationPeak peak;
      const SCommandRun run = RunCommand(RunHistoryCommand, args);
      EXPECT_EQ(run.code, 0) << run.err;
      EXPECT_EQ(run.err, "");
      EXPECT_LT(peak.Bytes(), kBound) << (json ? "--json" : "text");
      if (!json) {
        EXPECT_TRUE(Has(run.out, c.shows)) << run.out.substr(0, 2000);
      }
    }
  }
}

// Memory that runs out, as it did for the x86 build on a file of cut records, still ends with
// the program's own answer: exit code 1 and a line that says why.
TEST(HistoryBounds, MemoryRunningOutIsExitCodeOneWithAMessage) {
  const CTempFolder dir;
  const fs::path path = dir.path() / "j.jsonl";
  WriteLines(path, 2000, [](std::size_t i) {
    return "{\"time\":1,\"offset\":0,\"pass\":\"" + std::to_string(i) + "\",\"event\":\"pass\",\"outcome\":\"ran\"}";
  });
  SCommandRun run{};
  {
    const CAllocationLimit limit(256 * 1024);
    run = RunCommand(RunInspect, {u"history", u"--file", path.u16string()});
  }
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "purgelet-inspect: out of memory\n");
}

// Past its bound the history lets go of the oldest passes, counts them, and says so.
TEST(HistoryBounds, TheOldestPassesPastTheBoundAreCountedNotHeld) {
  CJournalHistory history(true, 64 * 1024);
  history.AddFile(u"j.jsonl");
  for (std::uint64_t i = 0; i < 2000; ++i) {
    history.AddLine("{\"time\":1,\"offset\":0,\"pass\":\"p" + std::to_string(i) + "\",\"event\":\"pass\",\"outcome\":\"ran\"}",
                    {0, i + 1});
  }
  EXPECT_EQ(history.passCount(), 2000u);
  EXPECT_GT(history.passesNotHeld(), 0u);
  EXPECT_EQ(history.passesNotHeld() + history.entries().size(), 2000u);
  EXPECT_LE(history.heldBytes(), 64u * 1024);
  EXPECT_EQ(history.entries().back().id, "p1999");
  // A record of a pass let go of comes back as a pass of its own: it is not lost, only apart.
  history.AddLine("{\"time\":1,\"offset\":0,\"pass\":\"p0\",\"event\":\"end\",\"deleted\":{\"files\":0,\"bytes\":0},"
                  "\"scheduled\":{\"files\":0,\"bytes\":0},\"left\":{\"files\":0,\"bytes\":0}}",
                  {0, 2001});
  EXPECT_EQ(history.entries().back().id, "p0");
}

// Exactly as many passes as the bound holds, never one more: the newest alone stays whatever it
// costs. Every pass here costs the history the same, so the bound's edge falls between two
// counts of passes.
TEST(HistoryBounds, ThePassesHeldAreAsManyAsTheBoundHolds) {
  const auto line = [](std::uint64_t i) {
    return "{\"time\":1,\"offset\":0,\"pass\":\"p" + std::to_string(1000 + i) +
           "\",\"event\":\"pass\",\"outcome\":\"ran\"}";
  };
  std::size_t one = 0, perPass = 0;
  for (const bool records : {false, true}) {
    SCOPED_TRACE(records ? "--json" : "text");
    {
      CJournalHistory measure(records, SIZE_MAX);
      measure.AddFile(u"j.jsonl");
      measure.AddLine(line(0), {0, 1});
      one = measure.heldBytes();
      measure.AddLine(line(1), {0, 2});
      perPass = measure.heldBytes() - one;
      ASSERT_EQ(one, perPass);
    }
    const struct {
      std::size_t limit;
      std::size_t held;
    } cases[] = {
        {3 * perPass, 3}, {3 * perPass - 1, 2}, {4 * perPass - 1, 3}, {perPass, 1}, {perPass - 1, 1}, {0, 1},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.limit);
      CJournalHistory history(records, c.limit);
      history.AddFile(u"j.jsonl");
      for (std::uint64_t i = 0; i < 20; ++i) history.AddLine(line(i), {0, i + 1});
      EXPECT_EQ(history.entries().size(), c.held);
      EXPECT_EQ(history.passesNotHeld(), 20 - c.held);
      EXPECT_EQ(history.heldBytes(), c.held * perPass);
      EXPECT_EQ(history.entries().back().id, "p1019");
    }
  }
}

}  // namespace

}  // namespace pellorin
