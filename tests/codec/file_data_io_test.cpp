#include "codec/file_data_io.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "codec/safe_mem_file.h"
#include "platform/code_page.h"
#include "tests/codec/stream_bytes.h"

namespace pellorin {

namespace {

using namespace std::string_literals;

// The smallest stream that keeps CFileDataIO's own typed bodies, so they are what runs.
class VectorStream final : public CFileDataIO {
 public:
  std::size_t Read(void* dst, std::size_t count) override {
    if (count > bytes.size() - pos) throw CFileException(CFileException::endOfFile, 0, {});
    std::memcpy(dst, bytes.data() + pos, count);
    pos += count;
    return count;
  }
  void Write(const void* src, std::size_t count) override {
    if (pos + count > bytes.size()) bytes.resize(pos + count);
    std::memcpy(bytes.data() + pos, src, count);
    pos += count;
  }
  std::uint64_t Seek(std::int64_t offset, unsigned) override { return pos = static_cast<std::size_t>(offset); }
  std::uint64_t GetPosition() const override { return pos; }
  std::uint64_t GetLength() const override { return bytes.size(); }

  std::vector<std::uint8_t> bytes;
  std::size_t pos = 0;
};

// A stream positioned at the start of these bytes.
struct Filled {
  explicit Filled(std::string_view raw) {
    f.Write(raw.data(), raw.size());
    f.Seek(0, CFile::begin);
  }
  CSafeMemFile f;
};

std::string Written(const std::u16string& text, TextEncoding encoding, bool longCount = false) {
  CSafeMemFile f;
  if (longCount) {
    f.WriteLongCountedText(text, encoding);
  } else {
    f.WriteCountedText(text, encoding);
  }
  return StreamBytes(f);
}

}  // namespace

TEST(FileDataIO, DefaultTypedBodiesGoThroughReadAndWrite) {
  VectorStream s;
  const std::uint8_t block[16] = {0xA0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0xAF};
  s.WriteU8(0x01);
  s.WriteU16(0x1234);
  s.WriteU32(0x0A0B0C0D);
  s.WriteU64(0x0102030405060708ull);
  s.WriteU128(block);
  s.WriteDigest16(block);
  ASSERT_EQ(s.bytes.size(), 1u + 2 + 4 + 8 + 16 + 16);
  EXPECT_EQ(s.bytes[1], 0x34);
  EXPECT_EQ(s.bytes[3], 0x0D);
  EXPECT_EQ(s.bytes[7], 0x08);

  s.Seek(0, 0);
  EXPECT_EQ(s.ReadU8(), 0x01);
  EXPECT_EQ(s.ReadU16(), 0x1234);
  EXPECT_EQ(s.ReadU32(), 0x0A0B0C0Du);
  EXPECT_EQ(s.ReadU64(), 0x0102030405060708ull);
  std::uint8_t back[16];
  s.ReadU128(back);
  EXPECT_EQ(back[15], 0xAF);
  s.ReadDigest16(back);
  EXPECT_EQ(back[0], 0xA0);
  EXPECT_THROW(s.ReadU8(), CFileException);
}

TEST(FileDataIO, CountedAnsiWritesTheLengthThenTheBytes) {
  CSafeMemFile f;
  f.WriteCountedAnsi("abc");
  f.WriteLongCountedAnsi("de");
  f.WriteCountedAnsi("");
  f.WriteCountedAnsi(nullptr);
  EXPECT_EQ(StreamBytes(f), "03 00 61 62 63 02 00 00 00 64 65 00 00 00 00");
}

TEST(FileDataIO, CountedTextByteForms) {
  struct Case { const char* name; std::u16string text; TextEncoding encoding; std::string bytes; };
  const Case cases[] = {
      {"raw empty", u"", TextEncoding::RawUtf8, "00 00"},
      {"raw", u"a\u00E9\u4E2D", TextEncoding::RawUtf8, "06 00 61 C3 A9 E4 B8 AD"},
      {"raw, no mark", u"\U0001F600", TextEncoding::RawUtf8, "04 00 F0 9F 98 80"},
      {"bom, wide", u"\u4E2D", TextEncoding::OptionalBomUtf8, "06 00 EF BB BF E4 B8 AD"},
      {"bom, ascii", u"ab", TextEncoding::OptionalBomUtf8, "02 00 61 62"},
      {"bom, empty", u"", TextEncoding::OptionalBomUtf8, "00 00"},
      {"ansi", u"ab", TextEncoding::Ansi, "02 00 61 62"},
      {"ansi, empty", u"", TextEncoding::Ansi, "00 00"},
      {"unknown is ansi", u"ab", static_cast<TextEncoding>(7), "02 00 61 62"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Written(c.text, c.encoding), c.bytes);
  }
  EXPECT_EQ(Written(u"\u4E2D", TextEncoding::OptionalBomUtf8, true), "06 00 00 00 EF BB BF E4 B8 AD");
  EXPECT_EQ(Written(u"", TextEncoding::RawUtf8, true), "00 00 00 00");
}

// Only what comes before the first U+0000 decides between narrow text and marked UTF-8.
TEST(FileDataIO, OptionalBomScanStopsAtTheFirstZero) {
  EXPECT_EQ(Written(u"\u4E2D\0a"s, TextEncoding::OptionalBomUtf8), "08 00 EF BB BF E4 B8 AD 00 61");
  EXPECT_EQ(Written(u"a\0b"s, TextEncoding::OptionalBomUtf8), "03 00 61 00 62");
}

// A 16-bit count cannot describe more than 65,535 bytes; such a text is refused whole
// rather than written with a count that does not match its bytes.
TEST(FileDataIO, ShortCountFormsRefuseTextsTheirCountCannotHold) {
  const std::string fits(0xFFFF, 'a');
  const std::string tooLong(0x10000, 'a');
  CSafeMemFile f;
  f.WriteCountedAnsi(fits.c_str());
  EXPECT_EQ(f.GetLength(), 2u + 0xFFFF);
  f.Seek(0, CFile::begin);
  EXPECT_EQ(f.ReadU16(), 0xFFFF);

  CSafeMemFile g;
  EXPECT_THROW(g.WriteCountedAnsi(tooLong.c_str()), CInvalidArgException);
  EXPECT_THROW(g.WriteCountedText(std::u16string(0x10000, u'a'), TextEncoding::RawUtf8), CInvalidArgException);
  EXPECT_THROW(g.WriteCountedText(std::u16string(0x5556, u'\u4E2D'), TextEncoding::OptionalBomUtf8),
               CInvalidArgException);
  EXPECT_EQ(g.GetLength(), 0u);

  g.WriteLongCountedAnsi(tooLong.c_str());
  g.WriteLongCountedText(std::u16string(0x10000, u'b'), TextEncoding::RawUtf8);
  g.Seek(0, CFile::begin);
  EXPECT_EQ(g.ReadU32(), 0x10000u);
  g.Seek(0x10000, CFile::current);
  EXPECT_EQ(g.ReadU32(), 0x10000u);
  EXPECT_EQ(g.ReadText(false, 0x10000), std::u16string(0x10000, u'b'));
}

TEST(FileDataIO, ReadTextHonoursTheMarkAlways) {
  struct Case { const char* name; std::string raw; bool allowUtf8; std::u16string text; };
  const Case cases[] = {
      {"mark only", "\xEF\xBB\xBF", false, u""},
      {"mark, utf8 not allowed", "\xEF\xBB\xBF\xE4\xB8\xAD", false, u"\u4E2D"},
      {"mark, invalid after it", "\xEF\xBB\xBF" "A\xE9\0B"s, true, u"A\u00E9\0"s},
      {"utf8 allowed", "\xC3\xA9", true, u"\u00E9"},
      {"utf8 allowed, zero inside", "a\0b"s, true, u"a\0b"s},
      {"ascii", "abc", false, u"abc"},
      {"ansi keeps zeros", "a\0b"s, false, u"a\0b"s},
      {"empty", "", true, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Filled in(c.raw);
    EXPECT_EQ(in.f.ReadText(c.allowUtf8, c.raw.size()), c.text);
    EXPECT_EQ(in.f.GetPosition(), c.raw.size());
  }
}

TEST(FileDataIO, ReadTextLongerThanTheScratchBuffers) {
  const std::string raw = "\xEF\xBB\xBF" + std::string(3000, 'x') + "\xE4\xB8\xAD";
  Filled in(raw);
  EXPECT_EQ(in.f.ReadText(false, raw.size()), std::u16string(3000, u'x') + u"\u4E2D");

  CSafeMemFile f;
  f.WriteCountedText(std::u16string(2000, u'\u4E2D'), TextEncoding::RawUtf8);
  f.Seek(0, CFile::begin);
  EXPECT_EQ(f.ReadCountedText(true), std::u16string(2000, u'\u4E2D'));
  f.Seek(0, CFile::begin);
  EXPECT_EQ(f.ReadCountedUtf8(), std::u16string(2000, u'\u4E2D'));
}

TEST(FileDataIO, ShortTextReadsThrowEndOfFile) {
  Filled in("\x05\x00" "abc"s);
  EXPECT_THROW(in.f.ReadCountedText(true), CFileException);
  EXPECT_EQ(in.f.GetPosition(), 2u);
  EXPECT_THROW(in.f.ReadText(true, SIZE_MAX), CFileException);  // refused before any buffer
  in.f.Seek(0, CFile::begin);
  EXPECT_THROW(in.f.ReadCountedUtf8(), CFileException);
  in.f.Seek(100, CFile::begin);
  EXPECT_THROW(in.f.ReadText(false, 1), CFileException);
}

TEST(FileDataIO, ReadCountedUtf8FallsBackToBytesAndKnowsNoMark) {
  struct Case { std::string raw; std::u16string text; };
  const Case cases[] = {
      {"\x03\x00" "A\xE9" "B"s, u"A\u00E9B"},
      {"\x04\x00" "A\xE9\0B"s, u"A\u00E9\0"s},
      {"\x03\x00\xE4\xB8\xAD"s, u"\u4E2D"},
      {"\x03\x00\xEF\xBB\xBF"s, u"\uFEFF"},
      {"\x00\x00"s, u""},
  };
  for (const Case& c : cases) {
    Filled in(c.raw);
    EXPECT_EQ(in.f.ReadCountedUtf8(), c.text);
    EXPECT_EQ(in.f.GetPosition(), in.f.GetLength());
  }
}

TEST(FileDataIO, TextsRoundTrip) {
  const std::u16string texts[] = {u"", u"name.avi", u"\u4E2D\u6587 \U0001F600", u"x\xD800y"};
  for (const std::u16string& t : texts) {
    CSafeMemFile f;
    f.WriteCountedText(t, TextEncoding::RawUtf8);
    f.WriteLongCountedText(t, TextEncoding::OptionalBomUtf8);
    f.Seek(0, CFile::begin);
    EXPECT_EQ(f.ReadCountedUtf8(), t);
    const std::uint32_t size = f.ReadU32();
    EXPECT_EQ(f.ReadText(false, size), t);
  }
}

TEST(FileDataIOCodePage, NarrowFormsUseTheActiveCodePage) {
  if (AnsiCodePage() == 936) {
    EXPECT_EQ(Written(u"\u4E2D\u6587", TextEncoding::Ansi), "04 00 D6 D0 CE C4");
    Filled in("\xD6\xD0\xCE\xC4");
    EXPECT_EQ(in.f.ReadText(true, 4), u"\u4E2D\u6587");  // not UTF-8, so narrow text
    Filled pair("\xC3\xA9");
    EXPECT_NE(pair.f.ReadText(false, 2), u"\u00E9");
    Filled halfMark("\xEF\xBB");  // two bytes are no mark: one double-byte character
    EXPECT_EQ(halfMark.f.ReadText(true, 2).size(), 1u);
  } else {
    ASSERT_EQ(AnsiCodePage(), 1252u);
    EXPECT_EQ(Written(u"\u00E9\u00FF", TextEncoding::OptionalBomUtf8), "02 00 E9 FF");
    EXPECT_EQ(Written(u"\u00E9\u4E2D", TextEncoding::Ansi), "02 00 E9 3F");
    Filled in("\xC3\xA9");
    EXPECT_EQ(in.f.ReadText(false, 2), u"\u00C3\u00A9");
    in.f.Seek(0, CFile::begin);
    EXPECT_EQ(in.f.ReadText(true, 2), u"\u00E9");
    Filled halfMark("\xEF\xBB");  // two bytes are no mark
    EXPECT_EQ(halfMark.f.ReadText(true, 2), u"\u00EF\u00BB");
  }
}

}  // namespace pellorin
