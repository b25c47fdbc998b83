// Deleting files now, or when the system next starts.
#pragma once

#include <string>

namespace pellorin {

class IFileRemover {
 public:
  virtual ~IFileRemover() = default;
  // DeleteFileW. False when the file is in use, read-only, missing or otherwise refused.
  virtual bool RemoveFile(const std::u16string& path) = 0;
  // MoveFileExW(path, NULL, MOVEFILE_DELAY_UNTIL_REBOOT): the system deletes the file at its next
  // start. Needs the right to write the machine's pending file operations.
  virtual bool RemoveFileAtRestart(const std::u16string& path) = 0;
};

IFileRemover& SystemFileRemover();

}  // namespace pellorin
