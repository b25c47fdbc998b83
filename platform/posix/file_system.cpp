#include "platform/file_system.h"

#include <sys/stat.h>

#include "platform/posix/native_text.h"

namespace pellorin {

bool PathExists(const std::u16string& path) {
  if (path.empty() || path.find(u'\0') != std::u16string::npos) return false;
  struct stat st {};
  return ::stat(ToHostPath(path).c_str(), &st) == 0;
}

}  // namespace pellorin
