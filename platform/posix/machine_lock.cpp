#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/machine_lock.h"
#include "platform/posix/native_text.h"

namespace pellorin {

// Natively the lock is a file in /tmp named after the lock, locked whole; every user can open
// it for reading, which is all flock needs.
CMachineLock::CMachineLock(const std::u16string& name) {
  std::string file = "/tmp/pellorin-";
  for (const char c : Utf16ToUtf8(name)) file.push_back(c == '/' || c == '\\' ? '-' : c);
  file += ".lock";
  const int fd = ::open(file.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    state_.systemError = static_cast<std::uint32_t>(errno);
    return;
  }
  handle_ = fd;
  int locked;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked == 0) {
    state_.state = EMachineLock::Held;
  } else if (errno == EWOULDBLOCK) {
    state_.state = EMachineLock::HeldElsewhere;
  } else {
    state_.systemError = static_cast<std::uint32_t>(errno);
  }
}

CMachineLock::~CMachineLock() {
  if (handle_ != kInvalidHandle) ::close(static_cast<int>(handle_));
}

}  // namespace pellorin
