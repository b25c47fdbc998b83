#include "report/module_path_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace pellorin {

TEST(IsFullPath, OnlyADriveRootOrAServerShare) {
  struct {
    std::u16string path;
    bool full;
  } cases[] = {
      {u"C:\\Pellorin\\Harrowick.dll", true},
      {u"z:\\x.dll", true},
      {u"C:\\", true},
      {u"\\\\server\\share\\Harrowick.dll", true},
      {u"\\\\?\\C:\\Pellorin\\Harrowick.dll", true},
      {u"", false},
      {u".dll", false},
      {u"Harrowick.dll", false},
      {u".\\Harrowick.dll", false},
      {u"..\\Harrowick.dll", false},
      {u"C:Harrowick.dll", false},  // relative to drive C's current folder
      {u"\\Harrowick.dll", false},  // relative to the current drive
      {u"C:/Pellorin/Harrowick.dll", false},
      {u"1:\\x.dll", false},
      {u"\\\\server\\share", false},
      {u"\\\\server\\Harrowick.dll", false},
      {u"\\\\\\share\\Harrowick.dll", false},
      {u"\\\\server\\\\Harrowick.dll", false},
      {u"//server/share/Harrowick.dll", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsFullPath(c.path), c.full) << std::string(c.path.begin(), c.path.end());
}

}  // namespace pellorin
