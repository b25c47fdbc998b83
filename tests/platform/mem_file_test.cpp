#include "platform/stream/mem_file.h"

#include <gtest/gtest.h>

#include <string>

namespace pellorin {

// The plain memory file reads like a file: short at the end, never throwing for it.
TEST(MemFile, ReadsComeBackShortAtTheEnd) {
  CMemFile f;
  f.Write("abc", 3);
  EXPECT_EQ(f.Seek(1, CFile::begin), 1u);
  char out[8] = {};
  EXPECT_EQ(f.Read(out, sizeof out), 2u);
  EXPECT_EQ(std::string(out, 2), "bc");
  EXPECT_EQ(f.Read(out, sizeof out), 0u);
  f.Seek(10, CFile::begin);
  EXPECT_EQ(f.Read(out, sizeof out), 0u);
  EXPECT_EQ(f.GetPosition(), 10u);
  EXPECT_THROW(f.Read(nullptr, 1), CInvalidArgException);
}

TEST(MemFile, BytesShowTheValidPartOnly) {
  CMemFile f;
  EXPECT_TRUE(f.Bytes().empty());
  f.Write("xyz", 3);
  f.Seek(1, CFile::begin);
  f.Write("Y", 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.Bytes().data()), f.Bytes().size()), "xYz");
  EXPECT_EQ(f.GetBufferSize(), CMemFile::kGrowBytes);
  EXPECT_EQ(f.GetFileName(), u"");
}

}  // namespace pellorin
