#include "platform/append_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/native_text.h"

namespace pellorin {

CAppendFile::~CAppendFile() { Close(); }

bool CAppendFile::Open(const std::u16string& path) {
  Close();
  if (path.empty() || path.find(u'\0') != std::u16string::npos) return false;
  const int fd = ::open(ToHostPath(path).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  handle_ = fd;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    Close();
    return false;
  }
  size_ = static_cast<std::uint64_t>(st.st_size);
  return true;
}

void CAppendFile::Close() {
  if (IsOpen()) ::close(static_cast<int>(handle_));
  handle_ = kInvalidHandle;
  size_ = 0;
}

bool CAppendFile::Append(std::string_view bytes) {
  if (!IsOpen()) return false;
  // One write for the whole record, so that no other record lands inside it.
  ssize_t written;
  do {
    written = ::write(static_cast<int>(handle_), bytes.data(), bytes.size());
  } while (written < 0 && errno == EINTR);
  if (written > 0) size_ += static_cast<std::uint64_t>(written);
  return written >= 0 && static_cast<std::size_t>(written) == bytes.size();
}

}  // namespace pellorin
