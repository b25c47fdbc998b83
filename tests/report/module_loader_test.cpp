#include "report/module_loader.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/report/test_modules.h"

namespace pellorin {

namespace {
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }
}  // namespace

TEST(ModuleLoader, LoadReportsEachStatus) {
  CModuleLoader loader;
  EXPECT_EQ(loader.Load(nullptr), E_INVALIDARG);
  EXPECT_EQ(loader.Load(L"C:\\nowhere\\Missing.dll"), E_HANDLE);
  EXPECT_EQ(loader.Module(), nullptr);
  EXPECT_STREQ(loader.Path(), L"");

  const std::wstring path = TestModulePath(kSupportModule);
  ASSERT_EQ(loader.Load(path.c_str()), S_OK);
  EXPECT_NE(loader.Module(), nullptr);
  EXPECT_EQ(_wcsicmp(loader.Path(), path.c_str()), 0) << "the full path as the system reports it";
  EXPECT_EQ(loader.Load(path.c_str()), E_ACCESSDENIED) << "one module at a time";

  loader.Unload();
  EXPECT_EQ(loader.Module(), nullptr);
  EXPECT_STREQ(loader.Path(), L"");
  EXPECT_EQ(loader.Load(path.c_str()), S_OK) << "usable again after Unload";
}

TEST(ModuleLoader, RefusesEveryPathButAFullOneWithoutLookingForIt) {
  // Each refused path would reach a planted module along the search order if it were loaded.
  CPlantedWorkingFolder working({L".dll", L"Planted.dll"});
  const std::wstring drive = working.Path().substr(0, 2);
  struct {
    std::wstring path;
    HRESULT status;
  } cases[] = {
      {L"", E_INVALIDARG},  // the system would look for ".dll"
      {L"Planted.dll", E_INVALIDARG},
      {L".\\Planted.dll", E_INVALIDARG},
      {drive + L"Planted.dll", E_INVALIDARG},  // the current folder of the working folder's drive
      {L"\\\\server\\Planted.dll", E_INVALIDARG},
      {working.Path() + L"\\Missing.dll", E_HANDLE},
      {L"\\\\server.invalid\\share\\Planted.dll", E_HANDLE},  // full, but nothing is there
  };
  for (const auto& c : cases) {
    CModuleLoader loader;
    EXPECT_EQ(loader.Load(c.path.c_str()), c.status) << Narrow(c.path);
    EXPECT_EQ(loader.Module(), nullptr);
    EXPECT_STREQ(loader.Path(), L"");
  }
  EXPECT_EQ(GetModuleHandleW(L"Planted.dll"), nullptr);
  EXPECT_EQ(GetModuleHandleW(L".dll"), nullptr);

  // The fixture is live: asked by name, the system does find the plant in the working folder.
  HMODULE reached = LoadLibraryW(L"Planted.dll");
  EXPECT_NE(reached, nullptr);
  if (reached != nullptr) FreeLibrary(reached);
}

TEST(ModuleLoader, DestructorUnloads) {
  const std::wstring path = TestModulePath(kNoEntryModule);
  {
    CModuleLoader loader;
    ASSERT_EQ(loader.Load(path.c_str()), S_OK);
    EXPECT_NE(GetModuleHandleW(path.c_str()), nullptr);
  }
  EXPECT_EQ(GetModuleHandleW(path.c_str()), nullptr);
}

TEST(GetProgramFolder, IsTheRunningProgramsFolderWithoutTrailingBackslash) {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  const std::wstring expected = std::wstring(self).substr(0, std::wstring(self).find_last_of(L'\\'));
  EXPECT_EQ(GetProgramFolder(), expected);
}

}  // namespace pellorin
