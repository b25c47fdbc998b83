// A typed binary stream in memory whose reads never come back short: reading past the end
// throws CFileException (end of file) and leaves the position where it was.
#pragma once

#include <cstddef>
#include <cstdint>

#include "codec/file_data_io.h"
#include "platform/stream/mem_file.h"

namespace pellorin {

class CSafeMemFile : public CMemFile, public CFileDataIO {
 public:
  CSafeMemFile() = default;

  // One body each, serving both the memory file and CFileDataIO.
  std::size_t Read(void* dst, std::size_t count) override;
  void Write(const void* src, std::size_t count) override;
  std::uint64_t Seek(std::int64_t offset, unsigned origin) override;
  std::uint64_t GetPosition() const override;
  std::uint64_t GetLength() const override;

  // Fixed-width values go straight to and from the buffer: one bounds check, no virtual call.
  std::uint8_t ReadU8() override;
  std::uint16_t ReadU16() override;
  std::uint32_t ReadU32() override;
  std::uint64_t ReadU64() override;
  void ReadU128(std::uint8_t* dst) override;
  void ReadDigest16(std::uint8_t* dst) override;

  void WriteU8(std::uint8_t value) override;
  void WriteU16(std::uint16_t value) override;
  void WriteU32(std::uint32_t value) override;
  void WriteU64(std::uint64_t value) override;
  void WriteU128(const std::uint8_t* src) override;
  void WriteDigest16(const std::uint8_t* src) override;

 private:
  // Where `width` bytes at the position start; throws end of file when they are not all there.
  const std::uint8_t* BytesAtPosition(std::size_t width) const;
  template <typename T>
  T ReadValue();
  template <typename T>
  void WriteValue(T value);
  void ReadBlock16(std::uint8_t* dst);
  void WriteBlock16(const std::uint8_t* src);
};

}  // namespace pellorin
