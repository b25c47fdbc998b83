#include "platform/machine_lock.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/win/win32.h"
#include "tests/support/temp_folder.h"

namespace pellorin {

namespace {

// The mutex's name belongs to an object of another kind: CreateMutexW fails with
// ERROR_INVALID_HANDLE, and there is no lock, held by nobody.
TEST(MachineLockWin, ANameTakenByAnotherKindOfObjectLeavesNoLock) {
  const std::wstring name = L"Local\\Pellorin.Test.Taken." + std::to_wstring(PELLORIN_TEST_PID());
  for (const bool event : {true, false}) {
    SCOPED_TRACE(event ? "an event" : "a semaphore");
    HANDLE other = event ? CreateEventW(nullptr, TRUE, FALSE, name.c_str())
                         : CreateSemaphoreW(nullptr, 1, 1, name.c_str());
    ASSERT_NE(other, nullptr);
    {
      const CMachineLock lock(U(name.c_str()));
      EXPECT_EQ(lock.State().state, EMachineLock::Unavailable);
      EXPECT_EQ(lock.State().systemError, static_cast<std::uint32_t>(ERROR_INVALID_HANDLE));
    }
    CloseHandle(other);
  }
}

}  // namespace

}  // namespace pellorin
