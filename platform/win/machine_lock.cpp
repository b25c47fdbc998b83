#include "platform/machine_lock.h"

#include "platform/win/win32.h"

namespace pellorin {

CMachineLock::CMachineLock(const std::u16string& name) {
  // Another user's mutex of that name refuses this user's open (access denied): it exists only
  // while a process holds it open, which is that user's pass.
  HANDLE mutex = CreateMutexW(nullptr, FALSE, W(name));
  if (mutex == nullptr) return;
  handle_ = reinterpret_cast<std::intptr_t>(mutex);
  // A holder that died without releasing it leaves it abandoned, and ours.
  const DWORD wait = WaitForSingleObject(mutex, 0);
  held_ = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
}

CMachineLock::~CMachineLock() {
  if (handle_ == kInvalidHandle) return;
  HANDLE mutex = reinterpret_cast<HANDLE>(handle_);
  if (held_) ReleaseMutex(mutex);
  CloseHandle(mutex);
}

}  // namespace pellorin
