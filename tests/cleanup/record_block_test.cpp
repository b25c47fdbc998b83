#include "cleanup/record_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pellorin {

namespace {

TEST(RecordBlock, DueAtTheFirstBoundReached) {
  struct SLine {
    std::size_t bytes;
    std::int64_t at;  // milliseconds
  };
  struct SCase {
    const char* name;
    SBlockBounds bounds;
    std::vector<SLine> lines;
    int firstDue;  // the line after which Add first says due; -1 for none
  };
  const SCase cases[] = {
      {"none reached", {4, 1000, 100}, {{10, 0}, {10, 50}, {10, 99}}, -1},
      {"the count", {4, 1000, 100}, {{10, 0}, {10, 1}, {10, 2}, {10, 3}}, 3},
      {"the bytes", {256, 45, 100}, {{10, 0}, {10, 1}, {10, 2}, {10, 3}, {10, 4}}, 4},
      {"the time, counted from the block's first line", {256, 1000, 100}, {{2, 1000}, {2, 1099}, {2, 1100}}, 2},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CRecordBlock block(c.bounds);
    int firstDue = -1;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      const std::string record(c.lines[i].bytes - 1, 'x');  // and its line feed
      if (block.Add(record, c.lines[i].at) && firstDue < 0) firstDue = static_cast<int>(i);
    }
    EXPECT_EQ(firstDue, c.firstDue);
  }
}

TEST(RecordBlock, GivesTheLinesInOrderAndStartsAgain) {
  CRecordBlock block(SBlockBounds{2, 1000, 100});
  EXPECT_TRUE(block.Empty());
  EXPECT_FALSE(block.Add("{\"a\":1}", 0));
  EXPECT_TRUE(block.Add("{\"b\":2}", 0));
  EXPECT_EQ(block.Records(), 2u);
  EXPECT_EQ(block.Lines(), "{\"a\":1}\n{\"b\":2}\n");
  block.Clear();
  EXPECT_TRUE(block.Empty());
  EXPECT_EQ(block.Lines(), "");
  // The new block's age counts from its own first line, not the old block's.
  EXPECT_FALSE(block.Add("{\"c\":3}", 5000));
  EXPECT_EQ(block.Lines(), "{\"c\":3}\n");
}

TEST(RecordBlock, OneLineLargerThanTheBytesIsABlockOfItsOwn) {
  CRecordBlock block(SBlockBounds{256, 16, 100});
  EXPECT_TRUE(block.Add(std::string(100, 'x'), 0));
  EXPECT_EQ(block.Lines().size(), 101u);
}

}  // namespace

}  // namespace pellorin
