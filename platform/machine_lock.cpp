#include "platform/machine_lock.h"

namespace pellorin {

EMachineLock MachineLockOfWindowsError(std::uint32_t error) {
  constexpr std::uint32_t kErrorAccessDenied = 5;
  return error == kErrorAccessDenied ? EMachineLock::HeldElsewhere : EMachineLock::Unavailable;
}

}  // namespace pellorin
