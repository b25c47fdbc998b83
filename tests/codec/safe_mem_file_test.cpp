/*
 * Treats CSafeMemFile as a growing byte stream in which reads, writes and seeks share one
 * position. A write leaves the position behind the new bytes, so most tests seek back to the start
 * before reading, while StreamBytes shows the contents without moving it. Failures arrive as
 * exceptions of different types: CFileException for short reads and bad seeks,
 * CInvalidArgException for null buffers and CMemoryException for growth that cannot be had. After
 * a failure the tests look at the position, and often at the length or capacity, to show that the
 * stream can still be used.
 */
#include "codec/safe_mem_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/codec/stream_bytes.h"

#if defined(__SANITIZE_ADDRESS__)
// Failed growth is part of the contract; let the sanitizer's allocator report it as a null
// result the way the system allocator does, instead of stopping the program.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
#endif

namespace pellorin {

TEST(SafeMemFile, NewStreamIsEmptyAndReadingThrowsEndOfFile) {
  CSafeMemFile f;
  EXPECT_EQ(f.GetLength(), 0u);
  EXPECT_EQ(f.GetPosition(), 0u);
  EXPECT_EQ(f.GetBufferSize(), 0u);
  EXPECT_EQ(f.GetGrowBytes(), 256u);
  // A plain try block is used in place of EXPECT_THROW because the members of the exception are
  // examined too; ADD_FAILURE covers the case where nothing is thrown.
  try {
    f.ReadU8();
    ADD_FAILURE() << "no exception";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.m_cause, CFileException::endOfFile);
    EXPECT_EQ(e.m_cause, 14);
    EXPECT_EQ(e.m_lOsError, 0);
    EXPECT_EQ(e.m_strFileName, u"");
  }
}

TEST(SafeMemFile, IntegersAreStoredLittleEndian) {
  CSafeMemFile f;
  f.WriteU16(0x1234);
  f.WriteU32(0x0A0B0C0D);
  EXPECT_EQ(StreamBytes(f), "34 12 0D 0C 0B 0A");
  EXPECT_EQ(f.GetLength(), 6u);
  EXPECT_EQ(f.GetPosition(), 6u);

  f.WriteU8(0xFE);
  f.WriteU64(0x0102030405060708ull);
  f.Seek(0, CFile::begin);
  EXPECT_EQ(f.ReadU16(), 0x1234);
  EXPECT_EQ(f.ReadU32(), 0x0A0B0C0Du);
  EXPECT_EQ(f.ReadU8(), 0xFE);
  EXPECT_EQ(f.ReadU64(), 0x0102030405060708ull);
  EXPECT_EQ(f.GetPosition(), f.GetLength());
}

TEST(SafeMemFile, SeekBackOverwritesInPlace) {
  const std::uint8_t hash[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  CSafeMemFile f;
  f.WriteDigest16(hash);
  f.WriteU16(0);
  // The two bytes after the digest are written as zero first and patched once the count is known.
  // The patch lies inside the existing data, so the length stays 16 + 2 = 18.
  EXPECT_EQ(f.Seek(16, CFile::begin), 16u);
  f.WriteU16(3);
  EXPECT_EQ(f.Seek(0, CFile::begin), 0u);
  EXPECT_EQ(f.GetLength(), 18u);
  EXPECT_EQ(f.GetPosition(), 0u);
  // A byte takes three characters in the dump, two digits and a space, so skipping 16 * 3 leaves
  // just the patched count.
  EXPECT_EQ(StreamBytes(f).substr(16 * 3), "03 00");
  std::uint8_t back[16];
  f.ReadDigest16(back);
  EXPECT_EQ(std::vector<std::uint8_t>(back, back + 16), std::vector<std::uint8_t>(hash, hash + 16));
  f.Seek(0, CFile::begin);
  // ReadU128 takes the same sixteen bytes in stored order, without reversing them as a
  // little-endian number would suggest.
  f.ReadU128(back);
  EXPECT_EQ(back[15], 16);
}

TEST(SafeMemFile, CapacityGrowsInSteps) {
  CSafeMemFile f;
  f.WriteU8(1);
  EXPECT_EQ(f.GetBufferSize(), 256u);
  // With the byte already written, these 255 fill the first step of 256 exactly; the next write is
  // the one that has to grow the buffer.
  for (int i = 1; i < 256; ++i) f.WriteU8(static_cast<std::uint8_t>(i));
  EXPECT_EQ(f.GetBufferSize(), 256u);
  f.WriteU8(0);
  EXPECT_EQ(f.GetBufferSize(), 512u);
  const std::vector<char> big(1000, 'x');
  f.Write(big.data(), big.size());  // 1257 bytes need five steps
  EXPECT_EQ(f.GetBufferSize(), 1280u);
  f.Seek(0, CFile::begin);
  EXPECT_EQ(f.ReadU8(), 1);  // contents kept across reallocation
  // The loop above started at 1, so the second byte is 1 like the first.
  EXPECT_EQ(f.ReadU8(), 1);
}

TEST(SafeMemFile, SeekPastTheEndGrowsButDoesNotLengthen) {
  CSafeMemFile f;
  EXPECT_EQ(f.Seek(100, CFile::begin), 100u);
  EXPECT_EQ(f.GetLength(), 0u);
  EXPECT_EQ(f.GetBufferSize(), 256u);
  // Position 100 lies inside the buffer of 256 but past the length of 0. Reads are bounded by the
  // length, so this one fails.
  EXPECT_THROW(f.ReadU8(), CFileException);
  EXPECT_EQ(f.GetPosition(), 100u);
  // The write at position 100 is what moves the length, to 101, and brings the skipped hundred
  // bytes into the stream.
  f.WriteU8(7);
  EXPECT_EQ(f.GetLength(), 101u);
  f.Seek(0, CFile::begin);
  std::string zeros;
  for (int i = 0; i < 100; ++i) zeros += "00 ";
  EXPECT_EQ(StreamBytes(f), zeros + "07");  // the gap reads as zeros
}

// Every read that runs past the length throws end of file and leaves the position alone.
TEST(SafeMemFile, ShortReadsThrowWithoutMoving) {
  // The last entry asks for SIZE_MAX bytes at position 1. Added as size_t the two wrap to 0, so
  // this entry catches a bounds test that sums position and count.
  const std::vector<std::pair<const char*, std::function<void(CSafeMemFile&)>>> reads = {
      {"ReadU8", [](CSafeMemFile& f) { f.ReadU8(); }},
      {"ReadU16", [](CSafeMemFile& f) { f.ReadU16(); }},
      {"ReadU32", [](CSafeMemFile& f) { f.ReadU32(); }},
      {"ReadU64", [](CSafeMemFile& f) { f.ReadU64(); }},
      {"ReadU128", [](CSafeMemFile& f) { std::uint8_t b[16]; f.ReadU128(b); }},
      {"ReadDigest16", [](CSafeMemFile& f) { std::uint8_t b[16]; f.ReadDigest16(b); }},
      {"Read", [](CSafeMemFile& f) { char b[8]; f.Read(b, 8); }},
      {"Read huge", [](CSafeMemFile& f) { char b[1]; f.Read(b, SIZE_MAX); }},
  };
  for (const auto& [name, read] : reads) {
    SCOPED_TRACE(name);
    CSafeMemFile f;
    for (int i = 0; i < 4; ++i) f.WriteU8(0xAB);
    f.Seek(-3, CFile::end);  // three bytes left: a byte or two reads, nothing wider
    const bool fits = std::string(name) == "ReadU8" || std::string(name) == "ReadU16";
    if (fits) {
      read(f);
      continue;
    }
    try {
      read(f);
      ADD_FAILURE() << "no exception";
    } catch (const CFileException& e) {
      EXPECT_EQ(e.m_cause, CFileException::endOfFile);
    }
    EXPECT_EQ(f.GetPosition(), 1u);
  }
}

TEST(SafeMemFile, ReadCopiesAndZeroCountsDoNothing) {
  CSafeMemFile f;
  f.Write("hello", 5);
  // Null is accepted with a count of zero; with a count of one it is an invalid argument, as
  // NullBuffersAreInvalidArguments checks.
  f.Write(nullptr, 0);
  EXPECT_EQ(f.GetLength(), 5u);
  f.Seek(1, CFile::begin);
  char out[4] = {};
  EXPECT_EQ(f.Read(out, 4), 4u);
  EXPECT_EQ(std::string(out, 4), "ello");
  EXPECT_EQ(f.Read(nullptr, 0), 0u);
  EXPECT_EQ(f.Read(out, 0), 0u);
}

TEST(SafeMemFile, SeekRulesAndBadSeeks) {
  CSafeMemFile f;
  f.Write("0123456789", 10);
  EXPECT_EQ(f.Seek(4, CFile::begin), 4u);
  EXPECT_EQ(f.Seek(2, CFile::current), 6u);
  EXPECT_EQ(f.Seek(-6, CFile::current), 0u);
  EXPECT_EQ(f.Seek(-1, CFile::end), 9u);
  EXPECT_EQ(f.Seek(0, CFile::end), 10u);
  EXPECT_EQ(f.Seek(-5, 3), 10u);  // unknown origin: nothing happens

  // From position 3 in ten bytes, -11 leads to -8 from the current position and to -1 from the
  // end. One past the end is refused when counted from the end, although a seek from the beginning
  // may go beyond the length.
  const std::vector<std::pair<std::int64_t, unsigned>> bad = {
      {-1, CFile::begin}, {-11, CFile::current}, {1, CFile::end}, {-11, CFile::end}, {INT64_MIN, CFile::begin}};
  for (const auto& [offset, origin] : bad) {
    SCOPED_TRACE(offset);
    // Every case starts from position 3 again, both for the relative seek and for the check that a
    // refused seek does not move.
    f.Seek(3, CFile::begin);
    try {
      f.Seek(offset, origin);
      ADD_FAILURE() << "no exception";
    } catch (const CFileException& e) {
      EXPECT_EQ(e.m_cause, CFileException::badSeek);
      EXPECT_EQ(e.m_cause, 9);
      EXPECT_EQ(e.m_lOsError, -1);
    }
    EXPECT_EQ(f.GetPosition(), 3u);
  }
}

TEST(SafeMemFile, NullBuffersAreInvalidArguments) {
  CSafeMemFile f;
  EXPECT_THROW(f.Write(nullptr, 1), CInvalidArgException);
  // Four bytes are there to read, so the one-byte read below can fail on its null buffer alone.
  // ReadU128 wants sixteen and still reports the argument, which shows that the null test comes
  // before the length test.
  f.WriteU32(0);
  f.Seek(0, CFile::begin);
  EXPECT_THROW(f.Read(nullptr, 1), CInvalidArgException);
  EXPECT_THROW(f.WriteDigest16(nullptr), CInvalidArgException);
  EXPECT_THROW(f.ReadU128(nullptr), CInvalidArgException);
  EXPECT_EQ(f.GetLength(), 4u);
  EXPECT_EQ(f.GetPosition(), 0u);
}

TEST(SafeMemFile, FailedGrowthKeepsTheStream) {
  CSafeMemFile f;
  f.WriteU16(0xBEEF);
  // Each offset needs a buffer far beyond what an allocator can give. The old block has to survive
  // the failed attempt, since the value written first is read back at the end.
  for (std::int64_t offset : {INT64_MAX, INT64_MAX / 2, std::int64_t{1} << 60}) {
    SCOPED_TRACE(offset);
    EXPECT_THROW(f.Seek(offset, CFile::begin), CMemoryException);
    EXPECT_EQ(f.GetPosition(), 2u);
    EXPECT_EQ(f.GetBufferSize(), 256u);
  }
  // From position 2 the sum passes INT64_MAX. It must come out as a memory failure, not wrap to a
  // negative position and be reported as a bad seek.
  EXPECT_THROW(f.Seek(INT64_MAX, CFile::current), CMemoryException);
  f.Seek(0, CFile::begin);
  EXPECT_EQ(f.ReadU16(), 0xBEEF);
}

// Through the CFileDataIO interface the same bodies answer.
TEST(SafeMemFile, ServesBothInterfaces) {
  CSafeMemFile f;
  // Both references name the same object, so a write through one must show in the length and
  // position seen through the other.
  CFileDataIO& io = f;
  CFile& file = f;
  io.WriteU32(0x11223344);
  file.Write("\x55", 1);
  EXPECT_EQ(io.GetLength(), 5u);
  EXPECT_EQ(file.GetLength(), 5u);
  file.Seek(0, CFile::begin);
  EXPECT_EQ(io.GetPosition(), 0u);
  char b[8];
  EXPECT_THROW(file.Read(b, 8), CFileException);  // the safe Read, even through the file
  // The refused read left the position at 0, so the integer is read from the start.
  EXPECT_EQ(io.ReadU32(), 0x11223344u);
  EXPECT_EQ(f.Bytes().size(), 5u);
  EXPECT_EQ(f.Bytes()[4], 0x55);
}

}  // namespace pellorin
