#include "platform/machine_lock.h"

#include "platform/win/win32.h"

namespace pellorin {

CMachineLock::CMachineLock(const std::u16string& name) {
  HANDLE mutex = CreateMutexW(nullptr, FALSE, W(name));
  if (mutex == nullptr) {
    state_.systemError = GetLastError();
    state_.state = MachineLockOfWindowsError(state_.systemError);
    if (state_.state == EMachineLock::HeldElsewhere) state_.systemError = 0;
    return;
  }
  handle_ = reinterpret_cast<std::intptr_t>(mutex);
  // A holder that died without releasing it leaves it abandoned, and ours.
  switch (WaitForSingleObject(mutex, 0)) {
    case WAIT_OBJECT_0:
    case WAIT_ABANDONED: state_.state = EMachineLock::Held; break;
    case WAIT_TIMEOUT: state_.state = EMachineLock::HeldElsewhere; break;
    default:
      state_.systemError = GetLastError();
      state_.state = EMachineLock::Unavailable;
      break;
  }
}

CMachineLock::~CMachineLock() {
  if (handle_ == kInvalidHandle) return;
  HANDLE mutex = reinterpret_cast<HANDLE>(handle_);
  if (Held()) ReleaseMutex(mutex);
  CloseHandle(mutex);
}

}  // namespace pellorin
