#include "platform/machine_lock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "tests/support/temp_folder.h"

namespace pellorin {

namespace {

// Natively the lock is a file in /tmp: a folder of its name leaves no lock, with the error.
TEST(MachineLockPosix, ALockFileThatCannotBeOpenedLeavesNoLock) {
  const std::string name = "Pellorin.Test.Folder." + std::to_string(PELLORIN_TEST_PID());
  const std::filesystem::path file = "/tmp/pellorin-Local-" + name + ".lock";
  std::filesystem::create_directories(file);
  {
    const CMachineLock lock(u"Local\\" + std::u16string(name.begin(), name.end()));
    EXPECT_EQ(lock.State().state, EMachineLock::Unavailable);
    EXPECT_EQ(lock.State().systemError, static_cast<std::uint32_t>(EISDIR));
  }
  std::filesystem::remove(file);
}

}  // namespace

}  // namespace pellorin
