#include "platform/journal_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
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

TEST(JournalFile, NoFolderNoJournal) {
  const CTempFolder dir;
  CJournalFile journal((dir.path() / "none" / "j.jsonl").u16string(), (dir.path() / "none" / "j.1.jsonl").u16string(),
                       64);
  EXPECT_FALSE(journal.Append("abc\n"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "none"));
}

}  // namespace

}  // namespace pellorin
