#include "report/module_loader.h"

#include <gtest/gtest.h>

#include <string>

#include "report/email_info.h"
#include "tests/report/test_modules.h"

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

TEST(CreateModuleObject, FailsForEachBrokenPartOfTheContract) {
  CModuleLoader noEntry, nullObject, empty;
  ASSERT_EQ(noEntry.Load(TestModulePath(kNoEntryModule).c_str()), S_OK);
  ASSERT_EQ(nullObject.Load(TestModulePath(kNullObjectModule).c_str()), S_OK);
  IModuleObject* module = reinterpret_cast<IModuleObject*>(1);
  void* iface = nullptr;

  EXPECT_EQ(CEmailInfo::CreateModuleObject(noEntry, nullptr, &iface, IID_IReportMail), E_INVALIDARG);
  EXPECT_EQ(CEmailInfo::CreateModuleObject(noEntry, &module, nullptr, IID_IReportMail), E_INVALIDARG);
  EXPECT_EQ(CEmailInfo::CreateModuleObject(empty, &module, &iface, IID_IReportMail), E_NOTIMPL);
  EXPECT_EQ(CEmailInfo::CreateModuleObject(noEntry, &module, &iface, IID_IReportMail), E_NOTIMPL);
  EXPECT_EQ(CEmailInfo::CreateModuleObject(nullObject, &module, &iface, IID_IReportMail), E_FAIL);
  EXPECT_EQ(module, nullptr) << "the null object is stored";
}

TEST(CreateModuleObject, KeepsTheModuleObjectWhenTheInterfaceIsMissing) {
  CModuleLoader loader;
  ASSERT_EQ(loader.Load(TestModulePath(kSupportModule).c_str()), S_OK);
  IModuleObject* module = nullptr;
  void* iface = nullptr;
  EXPECT_EQ(CEmailInfo::CreateModuleObject(loader, &module, &iface, IID_IConfigReader), E_NOINTERFACE);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(iface, nullptr);
  module->Release();
}

TEST(CreateModuleObject, HandsOutTheRequestedInterface) {
  CModuleLoader loader;
  ASSERT_EQ(loader.Load(TestModulePath(kSupportModule).c_str()), S_OK);
  IModuleObject* module = nullptr;
  void* iface = nullptr;
  ASSERT_EQ(CEmailInfo::CreateModuleObject(loader, &module, &iface, IID_IReportMail), S_OK);
  ASSERT_NE(module, nullptr);
  ASSERT_NE(iface, nullptr);
  auto* mail = static_cast<IReportMail*>(iface);
  LONG isDefault = -1;
  mail->GetDebuggerDefault(&isDefault);
  EXPECT_TRUE(isDefault == 0 || isDefault == 1);
  mail->Release();
  module->Release();
}

TEST(EmailInfo, WithoutTheSupportModuleBesideTheProgramThereIsNoInterface) {
  // Test programs have no Harrowick.dll beside them.
  CEmailInfo info;
  EXPECT_EQ(info.Mail(), nullptr);
  EXPECT_FALSE(info.SetRecipientFromConfig());
}
