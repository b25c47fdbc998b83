// A fresh folder under the system's temporary folder, removed with everything in it.
// ctest runs each test case as its own process, several at once, so the name carries the
// process id as well as a per-process serial: no two running tests ever share a folder.
#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <process.h>
#define PELLORIN_TEST_PID() _getpid()
#else
#include <unistd.h>
#define PELLORIN_TEST_PID() getpid()
#endif

namespace pellorin {

class CTempFolder {
 public:
  CTempFolder() {
    static std::atomic<int> serial{0};
    const auto stamp = std::filesystem::file_time_type::clock::now().time_since_epoch().count();
    path_ = std::filesystem::temp_directory_path() /
            ("pellorin-test-" + std::to_string(PELLORIN_TEST_PID()) + "-" + std::to_string(stamp) + "-" +
             std::to_string(++serial));
    std::filesystem::create_directories(path_);
  }
  ~CTempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  CTempFolder(const CTempFolder&) = delete;
  CTempFolder& operator=(const CTempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A path the system answers for with "cannot tell", not "not there": a name Windows cannot
// take (a wildcard), natively a symbolic link to itself.
inline std::u16string UnreachablePathIn(const std::filesystem::path& folder) {
#ifdef _WIN32
  return (folder / "a*b").u16string();
#else
  const std::filesystem::path loop = folder / "loop";
  std::error_code error;
  std::filesystem::create_symlink(loop, loop, error);
  return loop.u16string();
#endif
}

}  // namespace pellorin
