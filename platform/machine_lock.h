// A lock that one process of the whole machine holds at a time, whichever user or session runs
// it: a named mutex in the global namespace (a lock file natively).
#pragma once

#include <cstdint>
#include <string>

namespace pellorin {

class CMachineLock {
 public:
  // Tries to take the lock named `name` ("Global\..."), without waiting.
  explicit CMachineLock(const std::u16string& name);
  ~CMachineLock();
  CMachineLock(const CMachineLock&) = delete;
  CMachineLock& operator=(const CMachineLock&) = delete;

  // False when another process holds it: of this user, or of another whose lock this user may
  // not even open. Also false when the system would not make it at all: with no lock, no
  // exclusion could be promised.
  bool Held() const { return held_; }

 private:
  // A Windows HANDLE or a POSIX descriptor; -1 is the invalid value of both.
  static constexpr std::intptr_t kInvalidHandle = -1;
  std::intptr_t handle_ = kInvalidHandle;
  bool held_ = false;
};

}  // namespace pellorin
