#include "platform/append_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/native_text.h"

namespace pellorin {

namespace {
int Fd(std::intptr_t h) { return static_cast<int>(h); }
}  // namespace

CAppendFile::~CAppendFile() { Close(); }

bool CAppendFile::Open(const std::u16string& path) {
  Close();
  if (path.empty() || path.find(u'\0') != std::u16string::npos) return false;
  const int fd = ::open(ToHostPath(path).c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  handle_ = fd;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    Close();
    return false;
  }
  return true;
}

void CAppendFile::Close() {
  if (!IsOpen()) return;
  Unlock();
  ::close(Fd(handle_));
  handle_ = kInvalidHandle;
}

CAppendFile::ELockTry CAppendFile::TryLock() {
  if (locked_) return ELockTry::Taken;
  if (!IsOpen()) return ELockTry::Failed;
  // flock, not fcntl: its lock belongs to this open file, so two objects of one process
  // exclude each other as two processes do.
  for (;;) {
    if (::flock(Fd(handle_), LOCK_EX | LOCK_NB) == 0) {
      locked_ = true;
      return ELockTry::Taken;
    }
    if (errno != EINTR) return errno == EWOULDBLOCK ? ELockTry::Held : ELockTry::Failed;
  }
}

void CAppendFile::Unlock() {
  if (!locked_) return;
  ::flock(Fd(handle_), LOCK_UN);
  locked_ = false;
}

bool CAppendFile::Append(std::string_view bytes) {
  if (!IsOpen()) return false;
  // One write for the whole record, so that no other record lands inside it.
  ssize_t written;
  do {
    written = ::write(Fd(handle_), bytes.data(), bytes.size());
  } while (written < 0 && errno == EINTR);
  return written >= 0 && static_cast<std::size_t>(written) == bytes.size();
}

bool CAppendFile::SizeNow(std::uint64_t* size) const {
  struct stat st {};
  if (!IsOpen() || ::fstat(Fd(handle_), &st) != 0) return false;
  *size = static_cast<std::uint64_t>(st.st_size);
  return true;
}

bool CAppendFile::ReadAt(std::uint64_t offset, char* buffer, std::size_t size, std::size_t* got) const {
  *got = 0;
  if (!IsOpen()) return false;
  ssize_t read;
  do {
    read = ::pread(Fd(handle_), buffer, size, static_cast<off_t>(offset));
  } while (read < 0 && errno == EINTR);
  if (read < 0) return false;
  *got = static_cast<std::size_t>(read);
  return true;
}

bool CAppendFile::Truncate() { return IsOpen() && ::ftruncate(Fd(handle_), 0) == 0; }

}  // namespace pellorin
