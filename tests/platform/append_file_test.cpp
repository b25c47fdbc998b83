#include "platform/append_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_folder.h"

namespace pellorin {

namespace {

// The lock excludes every other writer of the file, in this process or another, and no
// reader: it covers no byte of the contents.
TEST(AppendFile, OneWriterAtATimeAndReadersAlways) {
  const CTempFolder dir;
  const std::u16string path = (dir.path() / "j.jsonl").u16string();
  CAppendFile first, second;
  ASSERT_TRUE(first.Open(path));
  ASSERT_TRUE(second.Open(path));
  using ELockTry = CAppendFile::ELockTry;
  ASSERT_EQ(first.TryLock(), ELockTry::Taken);
  EXPECT_TRUE(first.Append("abc\n"));
  EXPECT_EQ(second.TryLock(), ELockTry::Held);
  char bytes[8] = {};
  std::size_t got = 0;
  EXPECT_TRUE(second.ReadAt(0, bytes, sizeof bytes, &got));
  EXPECT_EQ(std::string(bytes, got), "abc\n");
  first.Unlock();
  EXPECT_EQ(second.TryLock(), ELockTry::Taken);
  // Appends land at the end, wherever another writer left it, and emptying is for all.
  EXPECT_TRUE(second.Append("de\n"));
  std::uint64_t size = 0;
  EXPECT_TRUE(first.SizeNow(&size));
  EXPECT_EQ(size, 7u);
  EXPECT_TRUE(second.Truncate());
  EXPECT_TRUE(first.Append("f\n"));
  EXPECT_TRUE(second.SizeNow(&size));
  EXPECT_EQ(size, 2u);
  EXPECT_TRUE(first.ReadAt(2, bytes, sizeof bytes, &got));
  EXPECT_EQ(got, 0u);
  second.Close();  // lets the lock go
  EXPECT_EQ(first.TryLock(), ELockTry::Taken);
  CAppendFile closed;
  EXPECT_EQ(closed.TryLock(), ELockTry::Failed);
}

}  // namespace

}  // namespace pellorin
