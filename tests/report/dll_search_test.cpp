#include "platform/dll_search.h"

#include <gtest/gtest.h>

#include "tests/report/test_modules.h"

namespace pellorin {

namespace {
bool RunningUnderWine() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}
}  // namespace

TEST(DllSearch, AModuleInTheWorkingFolderIsNoLongerFoundByName) {
  CPlantedWorkingFolder working({L"Planted.dll"});
  HMODULE before = LoadLibraryW(L"Planted.dll");
  ASSERT_NE(before, nullptr) << "the working folder is on the default search order";
  FreeLibrary(before);
  ASSERT_EQ(GetModuleHandleW(L"Planted.dll"), nullptr);

  RemoveCurrentFolderFromDllSearch();
  HMODULE after = LoadLibraryW(L"Planted.dll");
  if (after != nullptr) FreeLibrary(after);
  // The rest of this test program keeps the default order.
  SetDllDirectoryW(nullptr);
  // Measured with Wine 8: it takes an empty DLL folder for none and keeps searching the current
  // folder. Windows documents the empty text as removing it, and that is what we rely on.
  if (RunningUnderWine()) GTEST_SKIP() << "Wine keeps the current folder for an empty DLL folder";
  EXPECT_EQ(after, nullptr);
}

}  // namespace pellorin
