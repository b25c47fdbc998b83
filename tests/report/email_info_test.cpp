#include "report/email_info.h"

#include <gtest/gtest.h>

#include "tests/report/test_modules.h"

namespace pellorin {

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

}  // namespace pellorin
