/*
 * Implements the typed stream directly on the memory file's buffer, position and size. Each read
 * first has BytesAtPosition confirm that all its bytes are there, then copies or decodes them and
 * moves the position last. Each fixed-width write reserves its room, stores the bytes and then
 * advances by the same width. Counted texts are inherited from CFileDataIO and reach the buffer
 * through these overrides.
 */
#include "codec/safe_mem_file.h"

#include <cstring>

namespace pellorin {

std::size_t CSafeMemFile::Read(void* dst, std::size_t count) {
  // Tested before the null check, so a null dst with count 0 is allowed.
  if (count == 0) return 0;
  if (dst == nullptr) throw CInvalidArgException();
  std::memcpy(dst, BytesAtPosition(count), count);
  m_nPosition += count;
  return count;
}

void CSafeMemFile::Write(const void* src, std::size_t count) { CMemFile::Write(src, count); }

std::uint64_t CSafeMemFile::Seek(std::int64_t offset, unsigned origin) { return CMemFile::Seek(offset, origin); }

std::uint64_t CSafeMemFile::GetPosition() const { return CMemFile::GetPosition(); }

std::uint64_t CSafeMemFile::GetLength() const { return CMemFile::GetLength(); }

// With 20 bytes in the file and the position at 18, a width of 4 exceeds the 2 left and throws; a
// width of 2 passes.
const std::uint8_t* CSafeMemFile::BytesAtPosition(std::size_t width) const {
  // The position never exceeds the buffer size, so position + width cannot wrap for the
  // fixed widths; the subtraction form also covers a raw Read's arbitrary count.
  if (m_nPosition > m_nFileSize || width > m_nFileSize - m_nPosition) ThrowEndOfFile();
  return m_lpBuffer + m_nPosition;
}

// Defined here and not in the header, so it can be used only within this source file; the same
// goes for WriteValue.
template <typename T>
T CSafeMemFile::ReadValue() {
  const std::uint8_t* p = BytesAtPosition(sizeof(T));
  T value = 0;
  for (std::size_t i = sizeof(T); i-- > 0;) value = static_cast<T>((value << 8) | p[i]);
  m_nPosition += sizeof(T);
  return value;
}

template <typename T>
void CSafeMemFile::WriteValue(T value) {
  std::uint8_t* p = ReserveAtPosition(sizeof(T));
  for (std::size_t i = 0; i < sizeof(T); ++i) p[i] = static_cast<std::uint8_t>(value >> (8 * i));
  // Must match the width reserved above, or the position would no longer sit at the end of the
  // value just stored.
  AdvanceAfterWrite(sizeof(T));
}

// The 16 bytes are copied in stream order, with no byte swapping, for 128-bit values and digests
// alike.
void CSafeMemFile::ReadBlock16(std::uint8_t* dst) {
  if (dst == nullptr) throw CInvalidArgException();
  std::memcpy(dst, BytesAtPosition(16), 16);
  m_nPosition += 16;
}

void CSafeMemFile::WriteBlock16(const std::uint8_t* src) {
  // Refused before any room is reserved, so a null source leaves the stream untouched.
  if (src == nullptr) throw CInvalidArgException();
  std::memcpy(ReserveAtPosition(16), src, 16);
  AdvanceAfterWrite(16);
}

std::uint8_t CSafeMemFile::ReadU8() { return ReadValue<std::uint8_t>(); }
std::uint16_t CSafeMemFile::ReadU16() { return ReadValue<std::uint16_t>(); }
std::uint32_t CSafeMemFile::ReadU32() { return ReadValue<std::uint32_t>(); }
std::uint64_t CSafeMemFile::ReadU64() { return ReadValue<std::uint64_t>(); }
void CSafeMemFile::ReadU128(std::uint8_t* dst) { ReadBlock16(dst); }
void CSafeMemFile::ReadDigest16(std::uint8_t* dst) { ReadBlock16(dst); }

void CSafeMemFile::WriteU8(std::uint8_t value) { WriteValue(value); }
void CSafeMemFile::WriteU16(std::uint16_t value) { WriteValue(value); }
void CSafeMemFile::WriteU32(std::uint32_t value) { WriteValue(value); }
void CSafeMemFile::WriteU64(std::uint64_t value) { WriteValue(value); }
void CSafeMemFile::WriteU128(const std::uint8_t* src) { WriteBlock16(src); }
void CSafeMemFile::WriteDigest16(const std::uint8_t* src) { WriteBlock16(src); }

}  // namespace pellorin
