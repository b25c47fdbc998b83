#include "platform/known_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/win/win32.h"

#include <shlobj.h>  // after <windows.h>, which it needs

namespace pellorin {

namespace {

std::u16string ShellsFolder() {
  wchar_t path[MAX_PATH] = {};
  if (SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK) return u"";
  return U(path);
}

// Sets LOCALAPPDATA for one test (unset for null) and puts the process's own value back.
class CLocalAppDataVariable {
 public:
  explicit CLocalAppDataVariable(const wchar_t* value) {
    wchar_t saved[32768];
    const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", saved, 32768);
    if (length > 0 && length < 32768) saved_ = saved;
    SetEnvironmentVariableW(L"LOCALAPPDATA", value);
  }
  ~CLocalAppDataVariable() { SetEnvironmentVariableW(L"LOCALAPPDATA", saved_ ? saved_->c_str() : nullptr); }

 private:
  std::optional<std::wstring> saved_;
};

TEST(KnownFolder, LocalAppDataIsTheShellsFolder) {
  const std::u16string shells = ShellsFolder();
  ASSERT_FALSE(shells.empty());
  EXPECT_EQ(LocalAppDataFolder().value_or(u"none"), shells);
  // Without the variable the shell is asked, and says the same.
  const CLocalAppDataVariable unset(nullptr);
  EXPECT_EQ(LocalAppDataFolder().value_or(u"none"), shells);
}

TEST(KnownFolder, AVariableThatNamesNoFolderIsPassedOver) {
  const std::u16string shells = ShellsFolder();
  wchar_t system[MAX_PATH];
  ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 0u);
  const std::wstring aFile = std::wstring(system) + L"\\kernel32.dll";
  // Folders that are there, but named from the current folder or drive: not the user's.
  const std::wstring driveRelative = std::wstring(system, 2) + L".", rooted = system + 2;
  for (const wchar_t* value : {L"", L".", driveRelative.c_str(), rooted.c_str(), L"C:\\no such folder\\AppData\\Local",
                               aFile.c_str()}) {
    SCOPED_TRACE(testing::Message() << "LOCALAPPDATA=" << std::wstring(value));
    const CLocalAppDataVariable variable(value);
    EXPECT_EQ(LocalAppDataFolder().value_or(u"none"), shells);
  }
}

TEST(KnownFolder, AVariableThatNamesAFolderIsTaken) {
  wchar_t system[MAX_PATH];
  ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 0u);
  const CLocalAppDataVariable variable((std::wstring(system) + L"\\\\").c_str());
  EXPECT_EQ(LocalAppDataFolder().value_or(u"none"), U(system));  // without its trailing backslashes
}

}  // namespace

}  // namespace pellorin
