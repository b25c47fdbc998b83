#include "cleanup/module_folder.h"

#include <gtest/gtest.h>

namespace pellorin {

namespace {

TEST(ModuleFolder, FolderAndSettingsPath) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"C:\\Program Files\\Pellorin\\Purgelet.exe", u"C:\\Program Files\\Pellorin\\"},
      {u"C:\\Purgelet.exe", u"C:\\"},
      {u"Purgelet.exe", u""},  // then the settings path is the bare relative text
      {u"", u""},
      {u"\\\\server\\share\\Purgelet.exe", u"\\\\server\\share\\"},
  };
  for (const auto& [program, folder] : cases) EXPECT_EQ(FolderOfPath(program), folder);
  EXPECT_EQ(SettingsPathIn(FolderOfPath(u"Purgelet.exe")), u"config\\preferences.ini");
  EXPECT_EQ(SettingsPathIn(u"C:\\P\\"), u"C:\\P\\config\\preferences.ini");
}

// Without its own folder the program has no settings file at all: an ancestor's is not the
// client's word.
TEST(ModuleFolder, NoFolderNoSettingsFile) {
  EXPECT_FALSE(OpenSettingsOfProgram(std::nullopt)->Located());
  EXPECT_TRUE(OpenSettingsOfProgram(u"C:\\P\\")->Located());
}

TEST(ModuleFolder, RunningProgramHasAFolder) {
  const std::optional<std::u16string> folder = GetModuleFolder();
  ASSERT_TRUE(folder.has_value());
  ASSERT_FALSE(folder->empty());
  EXPECT_EQ(folder->back(), u'\\');
}

}  // namespace

}  // namespace pellorin
