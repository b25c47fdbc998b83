// The journal's two files read as one consistent pair: an older file that a turn-over cut short
// left a copy of the current one's start is read once, and a turn-over during the read makes
// it read again.
#include "apps/inspect/journal_reading.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/journal_file.h"
#include "tests/support/temp_folder.h"

namespace pellorin {

namespace {

namespace fs = std::filesystem;

std::string Line(const std::string& pass, int n) {
  return "{\"time\":" + std::to_string(n) + ",\"offset\":0,\"pass\":\"" + pass +
         "\",\"event\":\"deletion\",\"name\":\"f" + std::to_string(n) + "\",\"size\":1,\"outcome\":\"deleted\"}\n";
}

std::string Lines(const std::string& pass, int from, int to) {
  std::string text;
  for (int n = from; n < to; ++n) text += Line(pass, n);
  return text;
}

void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Each pass's deletion records, as the history counted them.
std::vector<std::pair<std::string, std::uint64_t>> CallsByPass(const CJournalHistory& history) {
  std::vector<std::pair<std::string, std::uint64_t>> calls;
  for (const SPassHistory& p : history.entries()) calls.emplace_back(p.id, p.deletionCalls);
  return calls;
}

using Calls = std::vector<std::pair<std::string, std::uint64_t>>;

TEST(JournalReading, AnOlderFileThatCopiesTheCurrentOnesStartIsReadOnce) {
  const std::string a = Lines("A", 0, 3), b = Lines("B", 3, 6);
  const struct {
    const char* name;
    std::string older, current;
    bool copy;   // the older file is taken for a copy of the current one's start
    Calls calls;
  } cases[] = {
      {"the turn-over copied and did not empty", a + b, a + b, true, {{"A", 3}, {"B", 3}}},
      {"and a later pass appended", a + b, a + b + Lines("C", 6, 7), true, {{"A", 3}, {"B", 3}, {"C", 1}}},
      {"the copy itself was cut short, inside a line", (a + b).substr(0, a.size() + 20), a + b, true,
       {{"A", 3}, {"B", 3}}},
      {"an ordinary pair", a, b, false, {{"A", 3}, {"B", 3}}},
      // The pass line at the top of a new file is the same as the older file's first: that alone
      // is no copy.
      {"the same first line, then others", a + b, a.substr(0, a.find('\n') + 1) + b, false, {{"A", 4}, {"B", 6}}},
      {"one byte differs at the end", a + b.substr(0, b.size() - 2) + "]\n", a + b, false, {{"A", 6}, {"B", 5}}},
      {"the older file is longer", a + b + Lines("C", 6, 7), a + b, false, {{"A", 6}, {"B", 6}, {"C", 1}}},
      {"an empty older file", "", a, false, {{"A", 3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CTempFolder dir;
    const fs::path older = dir.path() / "j.1.jsonl", current = dir.path() / "j.jsonl";
    Write(older, c.older);
    Write(current, c.current);
    const SJournalRead read = ReadJournal({older.u16string(), current.u16string()}, true);
    ASSERT_EQ(read.files.size(), 2u);
    EXPECT_EQ(read.files[0].copyOfCurrentStart, c.copy);
    EXPECT_EQ(read.files[0].bytes, c.older.size());
    EXPECT_TRUE(read.consistent);
    EXPECT_EQ(CallsByPass(read.history), c.calls);
  }
}

// A pass turns the journal over between the reads of the two files, or while the current one is
// read: the lines it moved into the older file are read all the same, once.
TEST(JournalReading, ATurnOverDuringTheReadReadsThePairAgain) {
  for (const std::size_t at : {std::size_t{0}, std::size_t{1}}) {
    SCOPED_TRACE(at == 0 ? "after the older file" : "after the current file");
    const CTempFolder dir;
    const fs::path older = dir.path() / "j.1.jsonl", current = dir.path() / "j.jsonl";
    Write(older, Lines("A", 0, 3));
    const std::string b = Lines("B", 3, 6);
    Write(current, b);
    CJournalFile writer(current.u16string(), older.u16string(), b.size() + 10);
    int turnOvers = 0;
    const SJournalRead read = ReadJournal({older.u16string(), current.u16string()}, false, kHistoryHeldBytes,
                                          [&](std::size_t file) {
                                            if (file != at || turnOvers++ != 0) return;
                                            ASSERT_TRUE(writer.Append(Line("C", 6)));  // it does not fit: over it turns
                                          });
    EXPECT_EQ(read.rereads, 1);
    EXPECT_TRUE(read.consistent);
    // A's lines were replaced in the older file by B's, which a read without care would miss.
    EXPECT_EQ(CallsByPass(read.history), (Calls{{"B", 3}, {"C", 1}}));
  }
}

// A journal that turns over at every try is read kJournalReadTries times, no more, and what the
// last try read is given, said to be no consistent pair.
TEST(JournalReading, AJournalThatKeepsTurningOverIsReadAFewTimesAndSaidSo) {
  const CTempFolder dir;
  const fs::path older = dir.path() / "j.1.jsonl", current = dir.path() / "j.jsonl";
  Write(current, Lines("A", 0, 1));
  CJournalFile writer(current.u16string(), older.u16string(), Line("A", 0).size() + 10);
  int n = 1, reads = 0;
  const SJournalRead read = ReadJournal({older.u16string(), current.u16string()}, false, kHistoryHeldBytes,
                                        [&](std::size_t file) {
                                          if (file != 1) return;
                                          ++reads;
                                          ASSERT_TRUE(writer.Append(Line("A", n++)));
                                        });
  EXPECT_EQ(reads, kJournalReadTries);
  EXPECT_EQ(read.rereads, kJournalReadTries - 1);
  EXPECT_FALSE(read.consistent);
}

// A read that ends inside a line that a writer is still appending reads again, and finds it
// whole; a file that ends so for good is read once, its last line cut.
TEST(JournalReading, AReadThatMeetsAWriteHalfWayReadsAgain) {
  const CTempFolder dir;
  const fs::path older = dir.path() / "j.1.jsonl", current = dir.path() / "j.jsonl";
  const std::string line = Line("A", 1);
  Write(current, line.substr(0, 30));
  bool finished = false;
  const SJournalRead read = ReadJournal({older.u16string(), current.u16string()}, false, kHistoryHeldBytes,
                                        [&](std::size_t file) {
                                          if (file != 1 || finished) return;
                                          finished = true;
                                          Write(current, line);
                                        });
  EXPECT_EQ(read.rereads, 1);
  ASSERT_EQ(read.history.entries().size(), 1u);
  EXPECT_TRUE(read.history.entries()[0].damaged.empty());
  EXPECT_EQ(read.history.entries()[0].deletionCalls, 1u);

  Write(current, line.substr(0, 30));
  const SJournalRead cut = ReadJournal({older.u16string(), current.u16string()}, false);
  EXPECT_EQ(cut.rereads, 0);
  ASSERT_EQ(cut.history.entries().size(), 1u);
  EXPECT_EQ(cut.history.entries()[0].damaged.size(), 1u);
}

}  // namespace

}  // namespace pellorin
