#include "platform/read_only_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_system.h"
#include "platform/posix/native_text.h"

namespace pellorin {

// POSIX has no share modes: the native build reads files other processes may hold open.

CReadOnlyFile::~CReadOnlyFile() { Close(); }

bool CReadOnlyFile::Open(const std::u16string& path, bool) {
  Close();
  // A NUL inside the text would silently open a different, shorter path.
  if (path.find(u'\0') != std::u16string::npos) return false;
  const std::string native = ToHostPath(path);
  const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    openError_ = static_cast<std::uint32_t>(errno);
    missing_ = IsNotThereError(openError_);
    return false;
  }
  handle_ = fd;
  // Windows refuses to open a folder as a file; a FIFO could block for ever (hence O_NONBLOCK
  // above, which changes nothing for a regular file).
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    Close();
    return false;
  }
  size_ = static_cast<std::uint64_t>(st.st_size);
  return true;
}

void CReadOnlyFile::Close() {
  if (IsOpen()) ::close(static_cast<int>(handle_));
  handle_ = kInvalidHandle;
  size_ = 0;
  missing_ = false;
  openError_ = 0;
  readFailed_ = false;
}

std::size_t CReadOnlyFile::Read(void* dst, std::size_t count) {
  if (!IsOpen()) return 0;
  auto* out = static_cast<unsigned char*>(dst);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t got = ::read(static_cast<int>(handle_), out + done, count - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) readFailed_ = true;
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

}  // namespace pellorin
