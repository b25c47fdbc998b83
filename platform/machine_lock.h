// A lock that one process of the whole machine holds at a time, whichever user or session runs
// it: a named mutex in the global namespace (a lock file natively).
#pragma once

#include <cstdint>
#include <string>

namespace pellorin {

enum class EMachineLock : std::uint8_t {
  Held,           // this process holds it
  HeldElsewhere,  // another process holds it: of this user, or of another whose lock this
                  // user may not even open
  Unavailable,    // the system would not make it (its name taken by another kind of object,
                  // ...): with no lock, no exclusion can be promised either way
};

struct SMachineLockState {
  EMachineLock state = EMachineLock::Held;
  std::uint32_t systemError = 0;  // Unavailable: the system's error code (GetLastError, or errno natively)
};

class CMachineLock {
 public:
  // Tries to take the lock named `name` ("Global\..."), without waiting.
  explicit CMachineLock(const std::u16string& name);
  ~CMachineLock();
  CMachineLock(const CMachineLock&) = delete;
  CMachineLock& operator=(const CMachineLock&) = delete;

  const SMachineLockState& State() const { return state_; }
  bool Held() const { return state_.state == EMachineLock::Held; }

 private:
  // A Windows HANDLE or a POSIX descriptor; -1 is the invalid value of both.
  static constexpr std::intptr_t kInvalidHandle = -1;
  std::intptr_t handle_ = kInvalidHandle;
  SMachineLockState state_{EMachineLock::Unavailable, 0};
};

// What a Windows error of making or opening the mutex means: access denied is another user's
// mutex of that name, which exists only while that user's process holds it open; every other
// error (ERROR_INVALID_HANDLE: the name belongs to an event, a semaphore, ...) leaves no lock.
EMachineLock MachineLockOfWindowsError(std::uint32_t error);

}  // namespace pellorin
