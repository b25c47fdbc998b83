/*
 * Supplies the default bodies for typed values, 16-byte blocks and counted texts on top of a
 * stream's own Read and Write. Numbers pass through small byte arrays in little-endian order,
 * whatever order the host uses. A counted text is a byte count followed by the bytes: it is
 * encoded in full before writing, so the count can be checked before anything goes out, and on
 * reading the count is compared with what the stream still holds before a buffer is sized for it.
 * A UTF-8 mark at the front tells ReadText the encoding.
 */
#include "codec/file_data_io.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "codec/text_codecs.h"
#include "platform/stream/mem_file.h"

namespace pellorin {

namespace {

// Texts this short, the usual case, never touch the heap.
constexpr std::size_t kScratchBytes = 1024;
constexpr std::size_t kAnsiScratchBytes = 512;
constexpr std::size_t kMaxShortCount = 0xFFFF;
constexpr unsigned char kUtf8Mark[3] = {0xEF, 0xBB, 0xBF};

// Builds the value from the highest byte down, so neither host byte order nor alignment of p
// matters: bytes 34 12 give 0x12 first, then 0x1234.
template <typename T>
T LoadLittleEndian(const std::uint8_t* p) {
  T value = 0;
  for (std::size_t i = sizeof(T); i-- > 0;) value = static_cast<T>((value << 8) | p[i]);
  return value;
}

// The inverse of LoadLittleEndian: 0x1234 is stored as 34 12.
template <typename T>
void StoreLittleEndian(T value, std::uint8_t* p) {
  for (std::size_t i = 0; i < sizeof(T); ++i) p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A buffer of n elements: the fixed one when it is large enough, else one heap block.
template <typename T, std::size_t N>
class Scratch {
 public:
  // The elements start uninitialised, so callers may only use what they have filled in themselves.
  explicit Scratch(std::size_t n) : size_(std::max(n, N)) {
    if (n > N) heap_ = std::make_unique_for_overwrite<T[]>(n);
  }
  T* data() { return heap_ ? heap_.get() : fixed_.data(); }
  // The capacity, not the n asked for: a request for 10 in a 1024-element buffer reports 1024.
  // Text lengths must come from the decoder's result.
  std::size_t size() const { return size_; }

 private:
  std::array<T, N> fixed_;
  std::unique_ptr<T[]> heap_;
  std::size_t size_;
};

// The byte form of a text for the counted writes; `count` is 0 for an empty text and when the
// narrow conversion does not fit.
struct EncodedText {
  std::unique_ptr<char[]> heap;
  std::array<char, kScratchBytes> fixed;
  // May point into `fixed` of this same object, so an EncodedText has to stay where it was filled;
  // moving it would leave this pointing into the old one.
  const char* bytes = nullptr;
  std::size_t count = 0;

  char* Reserve(std::size_t n) {
    if (n <= fixed.size()) return fixed.data();
    heap = std::make_unique_for_overwrite<char[]>(n);
    return heap.get();
  }
};

void EncodeAnsi(const std::u16string& text, EncodedText& out) {
  // 100 units ask for the minimum of 512 bytes and stay in the fixed array; 600 units ask for 1200
  // and go to the heap.
  const std::size_t capacity = std::max(text.size() * 2, kAnsiScratchBytes);
  char* buf = out.Reserve(capacity);
  out.bytes = buf;
  out.count = TextToAnsi(text, buf, capacity);
}

void EncodeText(const std::u16string& text, TextEncoding encoding, EncodedText& out) {
  // Leaves `bytes` null and `count` 0, so an empty text is written as a bare zero count, without a
  // UTF-8 mark.
  if (text.empty()) return;
  switch (encoding) {
    case TextEncoding::RawUtf8: {
      const std::size_t capacity = std::max(text.size() * 4, kScratchBytes);
      char* buf = out.Reserve(capacity);
      out.bytes = buf;
      out.count = Utf8Encode(text.data(), text.size(), buf, capacity);
      return;
    }
    case TextEncoding::OptionalBomUtf8: {
      // Texts a narrow code page could hold stay narrow; only the scan's C-string view counts.
      const auto end = std::find(text.begin(), text.end(), u'\0');
      // U+00E9 alone goes out in the ANSI code page; one U+0416 before the first zero switches the
      // whole text to marked UTF-8, 3 + 2 = 5 bytes for that character alone.
      if (std::none_of(text.begin(), end, [](char16_t c) { return c >= 0x100; })) {
        EncodeAnsi(text, out);
        return;
      }
      const std::size_t capacity = std::max(text.size() * 4 + 3, kScratchBytes);
      char* buf = out.Reserve(capacity);
      std::memcpy(buf, kUtf8Mark, 3);
      out.bytes = buf;
      // The mark is part of the counted bytes, so it also uses up room under the 16-bit limit.
      out.count = 3 + Utf8Encode(text.data(), text.size(), buf + 3, capacity - 3);
      return;
    }
    default:
      EncodeAnsi(text, out);
      return;
  }
}

[[noreturn]] void ThrowEndOfFile() { throw CFileException(CFileException::endOfFile, 0, {}); }

// Refuse a read that cannot be satisfied before sizing a buffer for it.
void RequireAvailable(const CFileDataIO& io, std::size_t count) {
  const std::uint64_t position = io.GetPosition();
  const std::uint64_t length = io.GetLength();
  // Compared by subtraction because position + count could wrap. At position 10 of 12, a count of
  // 3 exceeds the 2 bytes left and throws.
  if (position > length || count > length - position) ThrowEndOfFile();
}

// A null text counts as empty and is written as a zero count.
std::size_t AnsiLength(const char* text) { return text == nullptr ? 0 : std::strlen(text); }

// A count too narrow for the bytes would leave every later field read from the wrong place,
// so such a text is refused whole before anything is written.
void WriteCountedBytes(CFileDataIO& io, const char* bytes, std::size_t count, bool longCount) {
  // The limit applies to encoded bytes, not characters: 40000 times U+0416 in raw UTF-8 is 80000
  // bytes and is refused with a 16-bit count, though the character count would fit.
  if (count > (longCount ? std::size_t{UINT32_MAX} : kMaxShortCount)) throw CInvalidArgException();
  if (longCount) {
    io.WriteU32(static_cast<std::uint32_t>(count));
  } else {
    io.WriteU16(static_cast<std::uint16_t>(count));
  }
  io.Write(bytes, count);
}

}  // namespace

std::uint8_t CFileDataIO::ReadU8() {
  std::uint8_t value;
  Read(&value, 1);
  return value;
}

std::uint16_t CFileDataIO::ReadU16() {
  std::uint8_t bytes[2];
  Read(bytes, sizeof bytes);
  return LoadLittleEndian<std::uint16_t>(bytes);
}

std::uint32_t CFileDataIO::ReadU32() {
  std::uint8_t bytes[4];
  Read(bytes, sizeof bytes);
  return LoadLittleEndian<std::uint32_t>(bytes);
}

std::uint64_t CFileDataIO::ReadU64() {
  std::uint8_t bytes[8];
  Read(bytes, sizeof bytes);
  return LoadLittleEndian<std::uint64_t>(bytes);
}

void CFileDataIO::ReadU128(std::uint8_t* dst) { Read(dst, 16); }
void CFileDataIO::ReadDigest16(std::uint8_t* dst) { Read(dst, 16); }

// Tries the encodings from the surest sign to the weakest: a UTF-8 mark, then strict UTF-8 if
// allowed, then the ANSI code page. The stream moves on by rawSize bytes whichever one applies.
std::u16string CFileDataIO::ReadText(bool allowUtf8, std::size_t rawSize) {
  RequireAvailable(*this, rawSize);
  Scratch<char, kScratchBytes> bytes(rawSize);
  Read(bytes.data(), rawSize);
  const char* raw = bytes.data();

  // The mark counts even when allowUtf8 is false, and it is dropped from the result. Three bytes
  // holding just the mark give an empty text.
  if (rawSize >= 3 && std::memcmp(raw, kUtf8Mark, 3) == 0) {
    Scratch<char16_t, kScratchBytes> chars(rawSize - 3);
    const std::ptrdiff_t n = Utf8DecodeOrLatin1(raw + 3, rawSize - 3, chars.data(), chars.size());
    return std::u16string(chars.data(), static_cast<std::size_t>(n));
  }
  if (allowUtf8) {
    Scratch<char16_t, kScratchBytes> chars(rawSize);
    const std::ptrdiff_t n = Utf8DecodeStrict(raw, rawSize, chars.data(), chars.size());
    // Only -1 means invalid UTF-8; 0 is the proper result for an empty text and must not fall
    // through.
    if (n != -1) return std::u16string(chars.data(), static_cast<std::size_t>(n));
  }
  return AnsiToText(raw, rawSize);
}

// If the text is cut short, the exception comes after the count was consumed, so the position is
// then two bytes further on.
std::u16string CFileDataIO::ReadCountedText(bool allowUtf8) {
  const std::uint16_t size = ReadU16();
  return ReadText(allowUtf8, size);
}

std::u16string CFileDataIO::ReadCountedUtf8() {
  const std::uint16_t size = ReadU16();
  RequireAvailable(*this, size);
  Scratch<char, kScratchBytes> bytes(size);
  Read(bytes.data(), size);
  Scratch<char16_t, kScratchBytes> chars(size);
  // No ANSI code page is involved here: bytes that are not valid UTF-8 become the characters of
  // the same value, up to and including the first zero.
  const std::ptrdiff_t n = Utf8DecodeOrLatin1(bytes.data(), size, chars.data(), chars.size());
  return std::u16string(chars.data(), static_cast<std::size_t>(n));
}

void CFileDataIO::WriteU8(std::uint8_t value) { Write(&value, 1); }

void CFileDataIO::WriteU16(std::uint16_t value) {
  std::uint8_t bytes[2];
  StoreLittleEndian(value, bytes);
  Write(bytes, sizeof bytes);
}

void CFileDataIO::WriteU32(std::uint32_t value) {
  std::uint8_t bytes[4];
  StoreLittleEndian(value, bytes);
  Write(bytes, sizeof bytes);
}

void CFileDataIO::WriteU64(std::uint64_t value) {
  std::uint8_t bytes[8];
  StoreLittleEndian(value, bytes);
  Write(bytes, sizeof bytes);
}

void CFileDataIO::WriteU128(const std::uint8_t* src) { Write(src, 16); }
void CFileDataIO::WriteDigest16(const std::uint8_t* src) { Write(src, 16); }

// The bytes go out unconverted, up to the terminating zero.
void CFileDataIO::WriteCountedAnsi(const char* text) { WriteCountedBytes(*this, text, AnsiLength(text), false); }

void CFileDataIO::WriteLongCountedAnsi(const char* text) { WriteCountedBytes(*this, text, AnsiLength(text), true); }

void CFileDataIO::WriteCountedText(const std::u16string& text, TextEncoding encoding) {
  EncodedText encoded;
  EncodeText(text, encoding, encoded);
  WriteCountedBytes(*this, encoded.bytes, encoded.count, false);
}

void CFileDataIO::WriteLongCountedText(const std::u16string& text, TextEncoding encoding) {
  EncodedText encoded;
  EncodeText(text, encoding, encoded);
  WriteCountedBytes(*this, encoded.bytes, encoded.count, true);
}

}  // namespace pellorin
