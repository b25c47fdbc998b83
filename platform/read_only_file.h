// A file opened for sequential reading and nothing else. On Windows the open takes the file
// exclusively (no sharing), so the client cannot rewrite it under us and we never read a
// file the client still holds open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CReadOnlyFile {
 public:
  CReadOnlyFile() = default;
  ~CReadOnlyFile();
  CReadOnlyFile(const CReadOnlyFile&) = delete;
  CReadOnlyFile& operator=(const CReadOnlyFile&) = delete;

  // Opens an existing regular file; false (and closed) when it cannot be opened.
  bool Open(const std::u16string& path);
  bool IsOpen() const { return handle_ != kInvalidHandle; }
  void Close();

  // Reads up to count bytes; fewer only at the end of the file or on a read error.
  std::size_t Read(void* dst, std::size_t count);
  // The file's size when it was opened.
  std::uint64_t Size() const { return size_; }

 private:
  // A Windows HANDLE or a POSIX descriptor; -1 is the invalid value of both
  // (INVALID_HANDLE_VALUE is (HANDLE)-1).
  static constexpr std::intptr_t kInvalidHandle = -1;
  std::intptr_t handle_ = kInvalidHandle;
  std::uint64_t size_ = 0;
};
