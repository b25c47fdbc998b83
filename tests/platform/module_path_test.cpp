#include "platform/module_path.h"

#include <gtest/gtest.h>

namespace pellorin {

namespace {

// The folder of a cut path is some ancestor's folder: neither program may take anything there
// for its own.
TEST(ProgramPath, ACutPathIsNoPath) {
  const std::u16string cut = u"C:\\" + std::u16string(240, u'p') + u"\\Purgel";
  const struct {
    std::u16string path;
    bool cut;
    std::optional<std::u16string> usable;
  } cases[] = {
      {cut, true, std::nullopt},
      {u"C:\\P\\Purgelet.exe", false, u"C:\\P\\Purgelet.exe"},
      {u"", false, u""},  // the system gave nothing: the callers' own matter
  };
  for (const auto& c : cases) EXPECT_EQ(UsableProgramPath(c.path, c.cut), c.usable) << c.path.size();
  EXPECT_TRUE(WholeProgramFilePath().has_value());  // the test program's path is short
}

}  // namespace

}  // namespace pellorin
