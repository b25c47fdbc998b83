// A file opened for appending whole records, and nothing else. Readers may open it meanwhile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pellorin {

class CAppendFile {
 public:
  CAppendFile() = default;
  ~CAppendFile();
  CAppendFile(const CAppendFile&) = delete;
  CAppendFile& operator=(const CAppendFile&) = delete;

  // Opens `path` for appending, making the file when it is missing; false (and closed) when it
  // cannot be opened so (read-only, held open without sharing, no such folder, ...).
  bool Open(const std::u16string& path);
  bool IsOpen() const { return handle_ != kInvalidHandle; }
  void Close();
  // Writes all of `bytes` at the end of the file in one call; false when fewer went.
  bool Append(std::string_view bytes);
  // The file's size when it was opened, plus what this object appended since.
  std::uint64_t Size() const { return size_; }

 private:
  // A Windows HANDLE or a POSIX descriptor; -1 is the invalid value of both.
  static constexpr std::intptr_t kInvalidHandle = -1;
  std::intptr_t handle_ = kInvalidHandle;
  std::uint64_t size_ = 0;
};

}  // namespace pellorin
