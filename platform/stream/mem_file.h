// Our own memory file and the exceptions of the file classes the client's data formats were
// written with. Only what the typed binary stream needs; the numbers and causes match the
// ones those formats' readers expect.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace pellorin {

class CObject {
 public:
  virtual ~CObject() = default;
};

// Exceptions are thrown by value and caught by reference (or by catch (...) in the link
// factory); none of them carries anything that needs freeing.
class CException : public CObject {};

class CFileException : public CException {
 public:
  // The cause numbers are those of the file classes' own enumeration.
  enum Cause : int { none = 0, badSeek = 9, endOfFile = 14 };

  CFileException(int cause, long osError, std::u16string fileName)
      : m_cause(cause), m_lOsError(osError), m_strFileName(std::move(fileName)) {}

  int m_cause;
  long m_lOsError;
  std::u16string m_strFileName;
};

class CInvalidArgException : public CException {};
class CMemoryException : public CException {};

// The raw byte-stream operations. Derived streams that also implement CFileDataIO override
// each of these once, and that one body serves both interfaces (same signatures on purpose).
class CFile : public CObject {
 public:
  enum SeekPosition : unsigned { begin = 0, current = 1, end = 2 };

  virtual std::size_t Read(void* dst, std::size_t count) = 0;
  virtual void Write(const void* src, std::size_t count) = 0;
  virtual std::uint64_t Seek(std::int64_t offset, unsigned origin) = 0;
  virtual std::uint64_t GetPosition() const = 0;
  virtual std::uint64_t GetLength() const = 0;

  // A memory stream has no name; exceptions carry this one.
  virtual std::u16string GetFileName() const { return {}; }
};

// A growable byte buffer with a file's read/write/seek position. Reads come back short at the
// end, as from a file; the bytes between the length and a later write past it read as zero.
class CMemFile : public CFile {
 public:
  static constexpr std::size_t kGrowBytes = 256;

  CMemFile() = default;
  ~CMemFile() override;
  CMemFile(const CMemFile&) = delete;
  CMemFile& operator=(const CMemFile&) = delete;

  std::size_t Read(void* dst, std::size_t count) override;
  void Write(const void* src, std::size_t count) override;
  std::uint64_t Seek(std::int64_t offset, unsigned origin) override;
  std::uint64_t GetPosition() const override { return m_nPosition; }
  std::uint64_t GetLength() const override { return m_nFileSize; }

  // The valid bytes (below the length), for callers that want the whole stream at once.
  std::span<const std::uint8_t> Bytes() const { return {m_lpBuffer, m_nFileSize}; }
  std::size_t GetBufferSize() const { return m_nBufferSize; }
  std::size_t GetGrowBytes() const { return m_nGrowBytes; }

 protected:
  // Makes the capacity reach `needed` in whole grow steps; throws CMemoryException and keeps
  // the old buffer when that fails.
  void GrowFile(std::uint64_t needed);
  [[noreturn]] void ThrowEndOfFile() const;
  // Room for `count` more bytes at the position, growing as needed; returns where they go.
  std::uint8_t* ReserveAtPosition(std::size_t count);
  // After bytes were stored at the position: move past them, raise the length if needed.
  void AdvanceAfterWrite(std::size_t count) {
    m_nPosition += count;
    if (m_nPosition > m_nFileSize) m_nFileSize = m_nPosition;
  }

  std::size_t m_nGrowBytes = kGrowBytes;
  std::uint8_t* m_lpBuffer = nullptr;
  std::size_t m_nBufferSize = 0;
  std::size_t m_nFileSize = 0;
  std::size_t m_nPosition = 0;
};

}  // namespace pellorin
