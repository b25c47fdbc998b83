// A file opened for sequential reading and nothing else. On Windows the open takes the file
// exclusively (no sharing) by default, so the client cannot rewrite it under us and we never
// read a file the client still holds open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pellorin {

class CReadOnlyFile {
 public:
  CReadOnlyFile() = default;
  ~CReadOnlyFile();
  CReadOnlyFile(const CReadOnlyFile&) = delete;
  CReadOnlyFile& operator=(const CReadOnlyFile&) = delete;

  // Opens an existing regular file; false (and closed) when it cannot be opened. With
  // `besideWriters` others may go on reading, appending to, renaming or deleting it meanwhile
  // (a journal read while a pass writes it), and the open is not refused for their sake.
  bool Open(const std::u16string& path, bool besideWriters = false);
  bool IsOpen() const { return handle_ != kInvalidHandle; }
  void Close();
  // After a failed Open: true when there is no such file (nor, maybe, a folder on its way),
  // false when something is there but was refused: held open by another process, access
  // denied, a folder, a name the system cannot take.
  bool Missing() const { return missing_; }
  // After a failed Open: the system's error code (GetLastError, or errno natively); 0 when the
  // path was refused before the system was asked.
  std::uint32_t OpenError() const { return openError_; }

  // Reads up to count bytes; fewer only at the end of the file or on a read error.
  std::size_t Read(void* dst, std::size_t count);
  // True once a read has failed for a reason other than the end of the file.
  bool ReadFailed() const { return readFailed_; }
  // The file's size when it was opened.
  std::uint64_t Size() const { return size_; }

 private:
  // A Windows HANDLE or a POSIX descriptor; -1 is the invalid value of both
  // (INVALID_HANDLE_VALUE is (HANDLE)-1).
  static constexpr std::intptr_t kInvalidHandle = -1;
  std::intptr_t handle_ = kInvalidHandle;
  std::uint64_t size_ = 0;
  bool missing_ = false;
  std::uint32_t openError_ = 0;
  bool readFailed_ = false;
};

}  // namespace pellorin
