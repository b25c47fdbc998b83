#include "platform/machine_lock.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace pellorin {

namespace {

// Another user's mutex refuses this user's open: held. Every other refusal leaves no lock.
TEST(MachineLock, WhichWindowsErrorsMeanAnotherHolder) {
  const struct {
    std::uint32_t error;
    EMachineLock state;
  } cases[] = {
      {5, EMachineLock::HeldElsewhere},  // ERROR_ACCESS_DENIED: another user's pass
      {6, EMachineLock::Unavailable},    // ERROR_INVALID_HANDLE: the name is an event's, a semaphore's, ...
      {123, EMachineLock::Unavailable},  // ERROR_INVALID_NAME
      {1450, EMachineLock::Unavailable}, // ERROR_NO_SYSTEM_RESOURCES
  };
  for (const auto& c : cases) EXPECT_EQ(MachineLockOfWindowsError(c.error), c.state) << c.error;
}

}  // namespace

}  // namespace pellorin
