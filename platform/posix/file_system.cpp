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

bool IsNotThereError(std::uint32_t systemError) { return systemError == ENOENT || systemError == ENOTDIR; }

SPathProbe ProbePath(const std::u16string& path) {
  if (path.empty() || path.find(u'\0') != std::u16string::npos) return {EPathPresence::Unknown, EINVAL};
  if (path.size() >= kMaxPathChars) return {EPathPresence::Unknown, ENAMETOOLONG};
  struct stat st {};
  if (::stat(ToHostPath(path).c_str(), &st) == 0) return {EPathPresence::Present, 0};
  const auto error = static_cast<std::uint32_t>(errno);
  return {IsNotThereError(error) ? EPathPresence::Missing : EPathPresence::Unknown, error};
}

bool IsFolder(const std::u16string& path) {
  if (path.empty() || path.find(u'\0') != std::u16string::npos) return false;
  struct stat st {};
  return ::stat(ToHostPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeFolders(const std::u16string& folder) {
  if (folder.empty() || folder.find(u'\0') != std::u16string::npos) return false;
  if (IsFolder(folder)) return true;
  const std::string host = ToHostPath(folder);
  for (std::size_t i = host.find('/', 1); i != std::string::npos; i = host.find('/', i + 1)) {
    ::mkdir(host.substr(0, i).c_str(), 0777);
  }
  ::mkdir(host.c_str(), 0777);
  return IsFolder(folder);
}

bool SameFile(const std::u16string& a, const std::u16string& b) {
  struct stat x {}, y {};
  return ::stat(ToHostPath(a).c_str(), &x) == 0 && ::stat(ToHostPath(b).c_str(), &y) == 0 && x.st_dev == y.st_dev &&
         x.st_ino == y.st_ino;
}

}  // namespace pellorin
