#include "platform/file_system.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/posix/native_text.h"

namespace pellorin {

bool PathExists(const std::u16string& path) {
  if (path.empty() || path.find(u'\0') != std::u16string::npos) return false;
  struct stat st {};
  return ::stat(ToHostPath(path).c_str(), &st) == 0;
}

SPathProbe ProbePath(const std::u16string& path) {
  if (path.empty() || path.find(u'\0') != std::u16string::npos) return {EPathPresence::Unknown, EINVAL};
  if (path.size() >= kMaxPathChars) return {EPathPresence::Unknown, ENAMETOOLONG};
  struct stat st {};
  if (::stat(ToHostPath(path).c_str(), &st) == 0) return {EPathPresence::Present, 0};
  const int error = errno;
  const bool missing = error == ENOENT || error == ENOTDIR;
  return {missing ? EPathPresence::Missing : EPathPresence::Unknown, static_cast<std::uint32_t>(error)};
}

}  // namespace pellorin
