#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/temp_folder.h"

namespace pellorin {

namespace {

// "Not there" only where the system says so; whatever it will not answer for is Unknown, and a
// caller must not take it for absent.
TEST(ProbePath, NotThereIsToldFromCannotTell) {
  CTempFolder dir;
  const std::u16string folder = dir.path().u16string();
  std::ofstream(dir.path() / "file.txt") << "x";
  using enum EPathPresence;
  const struct {
    const char* label;
    std::u16string path;
    EPathPresence presence;
  } cases[] = {
      {"a folder", folder, Present},
      {"a file", folder + u"/file.txt", Present},
      {"no such file", folder + u"/absent.txt", Missing},
      {"no such folder on the way", folder + u"/absent/deeper", Missing},
      {"a name the system cannot take", UnreachablePathIn(dir.path()), Unknown},
      {"empty", u"", Unknown},
      {"an embedded NUL", folder + std::u16string(u"/file.txt\0x", 11), Unknown},
      {"260 characters", folder + u"/" + std::u16string(259 - folder.size(), u'p'), Unknown},
  };
  for (const auto& c : cases) {
    const SPathProbe probe = ProbePath(c.path);
    EXPECT_EQ(probe.presence, c.presence) << c.label;
    EXPECT_EQ(probe.presence == Missing, IsNotThereError(probe.systemError)) << c.label;
  }
}

}  // namespace

}  // namespace pellorin
