#include "platform/journal_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/temp_folder.h"

namespace pellorin {

namespace {

std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lines go whole into one file or the other; the older file is the one full file before.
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

TEST(JournalFile, NoFolderNoJournal) {
  const CTempFolder dir;
  CJournalFile journal((dir.path() / "none" / "j.jsonl").u16string(), (dir.path() / "none" / "j.1.jsonl").u16string(),
                       64);
  EXPECT_FALSE(journal.Append("abc\n"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "none"));
}

}  // namespace

}  // namespace pellorin
