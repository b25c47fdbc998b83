#include "platform/journal_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>
#include <vector>

#include "tests/support/temp_folder.h"

namespace pellorin {

namespace {

std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lines go whole into one file or the other; the older file holds what the file held before.
TEST(JournalFile, TurnsOverBeforeAnAppendWouldPassTheBound) {
  const CTempFolder dir;
  const auto path = dir.path() / "j.jsonl";
  const auto older = dir.path() / "j.1.jsonl";
  CJournalFile journal(path.u16string(), older.u16string(), 64);
  const std::string line(19, 'a');
  EXPECT_TRUE(journal.Append(line + "1\n"));
  EXPECT_TRUE(journal.Append(line + "2\n"));
  EXPECT_TRUE(journal.Append(line + "3\n"));  // 63 bytes; 84 would pass 64: the fourth turns it over
  EXPECT_EQ(Contents(path).size(), 63u);
  EXPECT_TRUE(journal.Append(line + "4\n"));
  EXPECT_EQ(Contents(older), line + "1\n" + line + "2\n" + line + "3\n");
  EXPECT_EQ(Contents(path), line + "4\n");
  for (char c : std::string("567")) EXPECT_TRUE(journal.Append(line + c + "\n"));
  EXPECT_EQ(Contents(older), line + "4\n" + line + "5\n" + line + "6\n");  // the older one replaced
  EXPECT_EQ(Contents(path), line + "7\n");
  // A line larger than the bound never goes in, and takes nothing with it.
  EXPECT_FALSE(journal.Append(std::string(70, 'b')));
  EXPECT_EQ(Contents(path), line + "7\n");
}

TEST(JournalFile, AppendsToWhatIsThereAndCountsIt) {
  const CTempFolder dir;
  const auto path = dir.path() / "j.jsonl";
  std::ofstream(path, std::ios::binary) << std::string(60, 'x') << '\n';
  CJournalFile journal(path.u16string(), (dir.path() / "j.1.jsonl").u16string(), 64);
  EXPECT_TRUE(journal.Append("abc\n"));  // 65 bytes would pass
  EXPECT_EQ(Contents(path), "abc\n");
  EXPECT_EQ(Contents(dir.path() / "j.1.jsonl").size(), 61u);
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start) + "<cut>");
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Two writers taking turns, each with its own view of the file: the turn-over goes by the
// file's size, whoever wrote it, so it happens once, when the file is full, and every line is
// in one of the two files, once.
TEST(JournalFile, TurnsOverByTheFileSizeWhoeverWroteIt) {
  const CTempFolder dir;
  const auto path = dir.path() / "j.jsonl";
  const auto older = dir.path() / "j.1.jsonl";
  CJournalFile first(path.u16string(), older.u16string(), 64), second(path.u16string(), older.u16string(), 64);
  std::string expected;
  for (char c : std::string("abcdefghij")) {
    const std::string line = std::string(15, c) + "\n";  // 16 bytes: four fill the bound
    EXPECT_TRUE((c % 2 ? first : second).Append(line));
    expected += line;
  }
  EXPECT_EQ(Contents(older), expected.substr(64, 64));  // "e" to "h": the second turn-over's
  EXPECT_EQ(Contents(path), expected.substr(128));
}

// Four writers at once, each with its own view of the file, turning it over some eighty
// times: every append and turn-over goes by the file's size as it is, under its lock. So the
// two files hold the newest lines in the order they were appended, whole, each once: of every
// writer, the last of its lines and none missing in between. A line appended while another
// writer turned the file over would vanish from the middle.
TEST(JournalFile, WritersAtOnceLoseAndDamageNothing) {
  const CTempFolder dir;
  const auto path = dir.path() / "j.jsonl";
  const auto older = dir.path() / "j.1.jsonl";
  constexpr int kWriters = 4;
  constexpr std::size_t kLine = 32, kPerWriter = 2000, kLimit = 100 * kLine;
  auto line = [](int writer, std::size_t i) {
    std::string text = "w" + std::to_string(writer) + "-" + std::to_string(i);
    return text + std::string(kLine - 1 - text.size(), '.') + "\n";
  };
  std::atomic<int> ready{0};
  auto write = [&](int writer) {
    CJournalFile journal(path.u16string(), older.u16string(), kLimit);
    // All start together, so that their appends and turn-overs meet.
    ++ready;
    while (ready < kWriters) std::this_thread::yield();
    for (std::size_t i = 0; i < kPerWriter; ++i) EXPECT_TRUE(journal.Append(line(writer, i)));
  };
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) writers.emplace_back(write, w);
  for (std::thread& t : writers) t.join();

  const std::string current = Contents(path), old = Contents(older);
  EXPECT_EQ(old.size(), kLimit);  // full: the next line did not fit
  EXPECT_GT(current.size(), 0u);
  EXPECT_LE(current.size(), kLimit);
  std::vector<std::vector<std::size_t>> kept(kWriters);  // the indexes of each writer's lines, in file order
  for (const std::string& text : {old, current}) {
    for (const std::string& l : LinesOf(text)) {
      const int writer = l.size() + 1 == kLine && l[0] == 'w' ? l[1] - '0' : -1;
      ASSERT_TRUE(writer >= 0 && writer < kWriters) << l;
      const std::size_t index = std::stoul(l.substr(3));
      ASSERT_EQ(l + "\n", line(writer, index));
      kept[static_cast<std::size_t>(writer)].push_back(index);
    }
  }
  for (int w = 0; w < kWriters; ++w) {
    SCOPED_TRACE(w);
    const std::vector<std::size_t>& indexes = kept[static_cast<std::size_t>(w)];
    for (std::size_t k = 0; k < indexes.size(); ++k) EXPECT_EQ(indexes[k], kPerWriter - indexes.size() + k);
  }
}

// The head goes first into every new file, with the line that turned the old one over; only
// where both fit the bound, and never into the file the journal found.
TEST(JournalFile, ANewFileStartsWithTheHead) {
  const CTempFolder dir;
  const auto path = dir.path() / "j.jsonl";
  const auto older = dir.path() / "j.1.jsonl";
  CJournalFile journal(path.u16string(), older.u16string(), 64);
  EXPECT_TRUE(journal.Append("head\n"));
  EXPECT_TRUE(journal.Append(std::string(40, 'a') + "\n", "head\n"));  // fits: no head again
  EXPECT_TRUE(journal.Append(std::string(30, 'b') + "\n", "head\n"));
  EXPECT_EQ(Contents(path), "head\n" + std::string(30, 'b') + "\n");
  EXPECT_TRUE(journal.Append(std::string(60, 'c') + "\n", "head\n"));  // with the head it would not fit
  EXPECT_EQ(Contents(path), std::string(60, 'c') + "\n");
}

// A block of lines that would cross the bound goes whole into the new file, after the head: none
// of its lines stays behind in the older one.
TEST(JournalFile, ABlockCrossingTheBoundGoesWholeIntoTheNewFile) {
  const CTempFolder dir;
  const auto path = dir.path() / "j.jsonl";
  const auto older = dir.path() / "j.1.jsonl";
  CJournalFile journal(path.u16string(), older.u16string(), 64);
  EXPECT_TRUE(journal.Append("head\n" + std::string(29, 'a') + "\n"));
  const std::string block = std::string(9, 'b') + "\n" + std::string(9, 'c') + "\n" + std::string(9, 'd') + "\n";
  EXPECT_TRUE(journal.Append(block, "head\n"));  // 35 + 30 would pass 64
  EXPECT_EQ(Contents(older), "head\n" + std::string(29, 'a') + "\n");
  EXPECT_EQ(Contents(path), "head\n" + block);
}

// Milliseconds that pass only when the journal waits, and another writer who lets go of the
// lock once the waits have reached `freeAfter`.
class CWaitClock final : public IClock {
 public:
  mutable std::int64_t milliseconds = 0;
  std::int64_t Now() const override { return 0; }
  bool LocalToTime(const SLocalTime&, std::int64_t*) const override { return false; }
  std::int64_t SteadyMilliseconds() const override { return milliseconds; }
};

class CWaitWaiter final : public IWaiter {
 public:
  explicit CWaitWaiter(CWaitClock& clock) : clock_(clock) {}
  std::function<void()> atEachWait;
  void WaitMilliseconds(int milliseconds) const override {
    clock_.milliseconds += milliseconds;
    if (atEachWait) atEachWait();
  }

 private:
  CWaitClock& clock_;
};

// Another writer holds the lock: an append waits for it at most the journal's wait, and once a
// wait was in vain the later ones only try. What found the lock held is kept, never written
// without the lock, and goes first, after the head given with the first of it, with the next
// append that gets the lock.
TEST(JournalFile, AWriterWaitsForTheLockOnceAndThenOnlyTries) {
  constexpr std::int64_t kWait = CJournalFile::kLockWaitMilliseconds;
  struct SStep {
    char what;                // 'a': an append; 'h': the other writer takes the lock; 'r': lets go
    std::string lines = {};   // 'a': what is appended, and the head given with it
    std::string head = {};
    bool appended = false;    // what the append says
    std::int64_t waited = 0;  // how long it waited
  };
  const struct {
    const char* name;
    std::uint64_t limit;
    std::string before;           // what the file holds at the start
    std::int64_t freeAfter;       // the other writer lets go once the waits reach this; -1: never
    std::vector<SStep> steps;
    std::string current, older;   // the files at the end
  } cases[] = {
      {"held throughout: one wait, then tries; kept lines go with the first append that gets it",
       1024, "", -1,
       {{'h'}, {'a', "a\n", "", false, kWait}, {'a', "b\n", "a\n"}, {'a', "c\n", "a\nb\n"}, {'r'},
        {'a', "d\n", "a\nb\nc\n", true}},
       "a\nb\nc\nd\n", ""},
      {"let go during the first wait: a wait that ends with the lock leaves the next one whole", 1024, "", 100,
       {{'h'}, {'a', "a\n", "", true, 100}, {'h'}, {'a', "b\n", "a\n", false, kWait}, {'a', "c\n", "a\nb\n"},
        {'r'}, {'a', "d\n", "a\nb\nc\n", true}},
       "a\nb\nc\nd\n", ""},
      {"kept lines turn the file over: the head of the first of them goes first", 32, "0123456789012345678901234\n",
       -1,
       {{'a', "h\n", "", true}, {'h'}, {'a', "b\n", "h\n", false, kWait}, {'a', "c\n", "h\nb\n"}, {'r'},
        {'a', "d\n", "h\nb\nc\n", true}},
       "h\nb\nc\nd\n", "0123456789012345678901234\nh\n"},
      {"kept lines stay within the bound: later ones are dropped", 8, "", -1,
       {{'h'}, {'a', "aaa\n", "", false, kWait}, {'a', "bbb\n"}, {'a', "ccc\n"}, {'r'}, {'a', "d\n", "", true}},
       "d\n", "aaa\nbbb\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CTempFolder dir;
    const auto path = dir.path() / "j.jsonl";
    const auto older = dir.path() / "j.1.jsonl";
    std::ofstream(path, std::ios::binary) << c.before;
    CWaitClock clock;
    CWaitWaiter waiter(clock);
    CAppendFile other;
    ASSERT_TRUE(other.Open(path.u16string()));
    bool freed = false;
    waiter.atEachWait = [&] {
      if (freed || c.freeAfter < 0 || clock.milliseconds < c.freeAfter) return;
      freed = true;
      other.Unlock();
    };
    CJournalFile journal(path.u16string(), older.u16string(), c.limit, clock, waiter);
    for (const SStep& step : c.steps) {
      if (step.what == 'h') {
        ASSERT_EQ(other.TryLock(), CAppendFile::ELockTry::Taken);
      } else if (step.what == 'r') {
        other.Unlock();
      }
      if (step.what != 'a') continue;
      SCOPED_TRACE(step.lines);
      const std::string before = Contents(path);
      const std::int64_t start = clock.milliseconds;
      EXPECT_EQ(journal.Append(step.lines, step.head), step.appended);
      EXPECT_EQ(clock.milliseconds - start, step.waited);
      // Never a write without the lock.
      if (!step.appended) {
        EXPECT_EQ(Contents(path), before);
      }
    }
    EXPECT_EQ(Contents(path), c.current);
    EXPECT_EQ(Contents(older), c.older);
  }
}

// The older file cannot be made (a folder in its place): the turn-over empties the file all the
// same, losing its older lines rather than every line from then on; each later append that
// would pass the bound does so again, and its lines go whole into the emptied file.
TEST(JournalFile, ATurnOverWhoseOlderFileCannotBeMadeStillLeavesRoom) {
  for (const bool olderIsAFolder : {false, true}) {
    SCOPED_TRACE(olderIsAFolder ? "the older file is a folder" : "the older file can be made");
    const CTempFolder dir;
    const auto path = dir.path() / "j.jsonl";
    const auto older = dir.path() / "j.1.jsonl";
    if (olderIsAFolder) std::filesystem::create_directories(older / "x");
    CJournalFile journal(path.u16string(), older.u16string(), 32);
    const std::string line(15, 'a');
    EXPECT_TRUE(journal.Append(line + "\n"));
    EXPECT_TRUE(journal.Append(line + "\n"));
    EXPECT_TRUE(journal.Append("b\n", "h\n"));
    EXPECT_EQ(Contents(path), "h\nb\n");
    const std::string c = std::string(14, 'c') + "\n";
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(journal.Append(c, "h\n"));  // the second turns it over
    EXPECT_EQ(Contents(path), "h\n" + c + c);
    if (olderIsAFolder) {
      EXPECT_TRUE(std::filesystem::is_directory(older / "x"));
    } else {
      EXPECT_EQ(Contents(older), "h\nb\n" + c);
    }
  }
}

TEST(JournalFile, NoFolderNoJournal) {
  const CTempFolder dir;
  CJournalFile journal((dir.path() / "none" / "j.jsonl").u16string(), (dir.path() / "none" / "j.1.jsonl").u16string(),
                       64);
  EXPECT_FALSE(journal.Append("abc\n"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "none"));
}

}  // namespace

}  // namespace pellorin
