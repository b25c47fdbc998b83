#include "platform/stream/archive_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/read_only_file.h"
#include "tests/support/temp_folder.h"

namespace pellorin {

namespace {

std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::uint64_t LittleEndianAt(const std::string& bytes, std::size_t at, std::size_t width) {
  std::uint64_t v = 0;
  for (std::size_t i = width; i-- > 0;) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

}  // namespace

// Reads of every width across the buffer's refills and past it, as they come from a file.
TEST(ArchiveReader, FileReadsMatchTheBytesAcrossBufferBoundaries) {
  CTempFolder dir;
  const std::string bytes = Pattern(300'001);
  WriteFile(dir.path() / "data", bytes);
  CReadOnlyFile file;
  ASSERT_TRUE(file.Open((dir.path() / "data").u16string()));
  ASSERT_EQ(file.Size(), bytes.size());
  CArchiveReader reader(file);

  std::size_t at = 0;
  const std::size_t widths[] = {1, 2, 4, 8, 3, 65'533, 100'000, 8, 1, 4};
  while (at + 100'008 < bytes.size()) {
    for (std::size_t width : widths) {
      EXPECT_EQ(reader.Remaining(), bytes.size() - at);
      if (width == 1) EXPECT_EQ(reader.ReadU8(), LittleEndianAt(bytes, at, 1));
      else if (width == 2) EXPECT_EQ(reader.ReadU16(), LittleEndianAt(bytes, at, 2));
      else if (width == 4) EXPECT_EQ(reader.ReadU32(), LittleEndianAt(bytes, at, 4));
      else if (width == 8) EXPECT_EQ(reader.ReadU64(), LittleEndianAt(bytes, at, 8));
      else {
        std::string block(width, '\0');
        ASSERT_TRUE(reader.ReadBytes(block.data(), width));
        ASSERT_EQ(block, bytes.substr(at, width)) << at;
      }
      at += width;
      if (at + 100'008 >= bytes.size()) break;
    }
  }
  reader.Skip(bytes.size() - at - 1);
  EXPECT_EQ(reader.ReadU8(), static_cast<unsigned char>(bytes.back()));
  EXPECT_FALSE(reader.Failed());
  EXPECT_EQ(reader.Remaining(), 0u);
}

// Running out of bytes sets the one flag; it stays set and later reads give zeroes.
TEST(ArchiveReader, FailureIsSticky) {
  const unsigned char bytes[] = {1, 2, 3};
  CArchiveReader reader{std::span(bytes)};
  EXPECT_EQ(reader.ReadU16(), 0x0201u);
  EXPECT_EQ(reader.ReadU16(), 0u);
  EXPECT_TRUE(reader.Failed());
  EXPECT_EQ(reader.ReadU8(), 0u);  // the 3 is not handed out after the failure
  EXPECT_EQ(reader.Remaining(), 0u);

  CArchiveReader told{std::span(bytes)};
  told.Fail();
  EXPECT_EQ(told.ReadU8(), 0u);
  EXPECT_TRUE(told.Failed());
}

TEST(ArchiveReader, ShortFileFailsAtItsEnd) {
  CTempFolder dir;
  WriteFile(dir.path() / "short", std::string("\x01\x02\x03\x04\x05", 5));
  CReadOnlyFile file;
  ASSERT_TRUE(file.Open((dir.path() / "short").u16string()));
  CArchiveReader reader(file);
  EXPECT_EQ(reader.ReadU32(), 0x04030201u);
  EXPECT_FALSE(reader.Failed());
  std::string block(70'000, 'x');
  EXPECT_FALSE(reader.ReadBytes(block.data(), block.size()));
  EXPECT_EQ(block, std::string(70'000, '\0'));
  EXPECT_TRUE(reader.Failed());
}

}  // namespace pellorin
