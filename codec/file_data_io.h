// Typed little-endian values and counted texts on a byte stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pellorin {

// Ansi uses the system code page, RawUtf8 writes UTF-8 without a mark, and OptionalBomUtf8 picks
// marked UTF-8 only when the text needs it. A value outside these three is written as Ansi.
enum class TextEncoding : int { Ansi = 0, OptionalBomUtf8 = 1, RawUtf8 = 2 };

// No virtual destructor on purpose: objects are deleted through their concrete class.
class CFileDataIO {
 public:
  // The typed reads ignore the returned count, so an implementation must throw when it cannot
  // deliver every byte.
  virtual std::size_t Read(void* dst, std::size_t count) = 0;
  // Empty texts arrive as a null src with count 0, which an implementation has to accept.
  virtual void Write(const void* src, std::size_t count) = 0;
  virtual std::uint64_t Seek(std::int64_t offset, unsigned origin) = 0;
  virtual std::uint64_t GetPosition() const = 0;
  virtual std::uint64_t GetLength() const = 0;

  virtual std::uint8_t ReadU8();
  virtual std::uint16_t ReadU16();
  virtual std::uint32_t ReadU32();
  virtual std::uint64_t ReadU64();
  virtual void ReadU128(std::uint8_t* dst);
  virtual void ReadDigest16(std::uint8_t* dst);
  // rawSize is in bytes and comes from the caller; no count is read from the stream.
  virtual std::u16string ReadText(bool allowUtf8, std::size_t rawSize);
  virtual std::u16string ReadCountedText(bool allowUtf8);
  virtual std::u16string ReadCountedUtf8();

  virtual void WriteU8(std::uint8_t value);
  virtual void WriteU16(std::uint16_t value);
  virtual void WriteU32(std::uint32_t value);
  virtual void WriteU64(std::uint64_t value);
  virtual void WriteU128(const std::uint8_t* src);
  virtual void WriteDigest16(const std::uint8_t* src);
  virtual void WriteCountedAnsi(const char* text);
  virtual void WriteCountedText(const std::u16string& text, TextEncoding encoding);
  // The Long forms write a 32-bit count, which ReadCountedText, expecting 16 bits, cannot read
  // back.
  virtual void WriteLongCountedAnsi(const char* text);
  virtual void WriteLongCountedText(const std::u16string& text, TextEncoding encoding);

 protected:
  ~CFileDataIO() = default;
};

}  // namespace pellorin
