// Our stand-in for the class library's archive in load mode: a buffered, sequential,
// little-endian reader over a file opened for reading (or over bytes in memory).
//
// It keeps one sticky failure flag instead of throwing: once a read runs past the end of
// the data, or the caller reports a format error with Fail(), every later read yields 0
// and the flag stays set. Callers read a run of fields and check Failed() once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

namespace pellorin {

class CReadOnlyFile;

class CArchiveReader {
 public:
  // A freshly opened file, read from its start; it must stay open while the reader is used.
  explicit CArchiveReader(CReadOnlyFile& file);
  explicit CArchiveReader(std::span<const unsigned char> bytes);
  CArchiveReader(const CArchiveReader&) = delete;
  CArchiveReader& operator=(const CArchiveReader&) = delete;

  std::uint8_t ReadU8() { return static_cast<std::uint8_t>(ReadLittleEndian(1)); }
  std::uint16_t ReadU16() { return static_cast<std::uint16_t>(ReadLittleEndian(2)); }
  std::uint32_t ReadU32() { return static_cast<std::uint32_t>(ReadLittleEndian(4)); }
  std::int32_t ReadI32() { return static_cast<std::int32_t>(ReadU32()); }
  std::uint64_t ReadU64() { return ReadLittleEndian(8); }

  // All count bytes, or false (and the flag set) with dst zeroed.
  bool ReadBytes(void* dst, std::size_t count) {
    if (!failed_ && static_cast<std::size_t>(end_ - pos_) >= count) {
      if (count != 0) std::memcpy(dst, pos_, count);
      pos_ += count;
      return true;
    }
    return ReadBytesSlow(dst, count);
  }
  void Skip(std::size_t count);

  // Bytes not read yet, as far as the size known at the start tells. A caller about to
  // allocate for a length read from the data checks it against this first.
  std::uint64_t Remaining() const;

  bool Failed() const { return failed_; }
  // A format error found by the caller ends the reading like running out of bytes.
  void Fail() { failed_ = true; }

 private:
  std::uint64_t ReadLittleEndian(std::size_t width) {
    unsigned char bytes[8];
    if (!ReadBytes(bytes, width)) return 0;
    std::uint64_t value = 0;
    for (std::size_t i = width; i-- > 0;) value = (value << 8) | bytes[i];
    return value;
  }
  bool ReadBytesSlow(void* dst, std::size_t count);
  bool Refill();

  CReadOnlyFile* file_ = nullptr;  // null when reading from memory
  std::unique_ptr<unsigned char[]> buffer_;
  const unsigned char* pos_ = nullptr;
  const unsigned char* end_ = nullptr;
  std::uint64_t unreadInFile_ = 0;  // bytes of the file not yet pulled into the buffer
  bool failed_ = false;
};

}  // namespace pellorin
