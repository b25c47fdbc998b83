#include "platform/stream/mem_file.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace pellorin {

CMemFile::~CMemFile() { std::free(m_lpBuffer); }

void CMemFile::GrowFile(std::uint64_t needed) {
  if (needed <= m_nBufferSize) return;
  // No object may be larger than PTRDIFF_MAX bytes; asking for more can only fail.
  constexpr std::uint64_t kLargest = PTRDIFF_MAX;
  if (needed > kLargest - m_nGrowBytes) throw CMemoryException();
  const std::uint64_t steps = (needed - m_nBufferSize + m_nGrowBytes - 1) / m_nGrowBytes;
  const std::uint64_t newSize = m_nBufferSize + steps * m_nGrowBytes;
  if (newSize > kLargest) throw CMemoryException();

  void* grown = std::realloc(m_lpBuffer, static_cast<std::size_t>(newSize));
  if (grown == nullptr) throw CMemoryException();  // realloc left the old block alone
  m_lpBuffer = static_cast<std::uint8_t*>(grown);
  // A write after a seek past the end leaves a gap below the new length; it must read as
  // zeros, not as whatever the allocator had there.
  std::memset(m_lpBuffer + m_nBufferSize, 0, static_cast<std::size_t>(newSize) - m_nBufferSize);
  m_nBufferSize = static_cast<std::size_t>(newSize);
}

void CMemFile::ThrowEndOfFile() const { throw CFileException(CFileException::endOfFile, 0, GetFileName()); }

std::uint8_t* CMemFile::ReserveAtPosition(std::size_t count) {
  if (count > SIZE_MAX - m_nPosition) throw CMemoryException();
  GrowFile(static_cast<std::uint64_t>(m_nPosition) + count);
  return m_lpBuffer + m_nPosition;
}

std::size_t CMemFile::Read(void* dst, std::size_t count) {
  if (count == 0) return 0;
  if (dst == nullptr) throw CInvalidArgException();
  if (m_nPosition >= m_nFileSize) return 0;
  const std::size_t available = m_nFileSize - m_nPosition;
  const std::size_t n = count < available ? count : available;
  std::memcpy(dst, m_lpBuffer + m_nPosition, n);
  m_nPosition += n;
  return n;
}

void CMemFile::Write(const void* src, std::size_t count) {
  if (count == 0) return;
  if (src == nullptr) throw CInvalidArgException();
  std::memcpy(ReserveAtPosition(count), src, count);
  AdvanceAfterWrite(count);
}

std::uint64_t CMemFile::Seek(std::int64_t offset, unsigned origin) {
  std::int64_t base;
  switch (origin) {
    case begin: base = 0; break;
    case current: base = static_cast<std::int64_t>(m_nPosition); break;
    case end:
      if (offset > 0) throw CFileException(CFileException::badSeek, -1, GetFileName());
      base = static_cast<std::int64_t>(m_nFileSize);
      break;
    default: return m_nPosition;
  }
  // base is a real buffer offset, so only a positive offset can overflow; such a position
  // could never be backed by memory.
  if (offset > 0 && base > INT64_MAX - offset) throw CMemoryException();
  const std::int64_t target = base + offset;
  if (target < 0) throw CFileException(CFileException::badSeek, -1, GetFileName());
  if (static_cast<std::uint64_t>(target) > m_nFileSize) GrowFile(static_cast<std::uint64_t>(target));
  m_nPosition = static_cast<std::size_t>(target);
  return m_nPosition;
}

}  // namespace pellorin
