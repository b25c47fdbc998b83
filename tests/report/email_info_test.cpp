#include "report/email_info.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/report/test_modules.h"

namespace pellorin {

TEST(CreateModuleObject, FailsForEachBrokenPartOfTheContract) {
  CModuleLoader noEntry, nullObject, empty;
  ASSERT_EQ(noEntry.Load(TestModulePath(kNoEntryModule).c_str()), S_OK);
  ASSERT_EQ(nullObject.Load(TestModulePath(kNullObjectModule).c_str()), S_OK);
  IModuleObject* module = reinterpret_cast<IModuleObject*>(1);
  void* iface = nullptr;
  CModuleGuard guard;

  EXPECT_EQ(CEmailInfo::CreateModuleObject(noEntry, nullptr, &iface, IID_IReportMail, guard), E_INVALIDARG);
  EXPECT_EQ(CEmailInfo::CreateModuleObject(noEntry, &module, nullptr, IID_IReportMail, guard), E_INVALIDARG);
  EXPECT_EQ(CEmailInfo::CreateModuleObject(empty, &module, &iface, IID_IReportMail, guard), E_NOTIMPL);
  EXPECT_EQ(CEmailInfo::CreateModuleObject(noEntry, &module, &iface, IID_IReportMail, guard), E_NOTIMPL);
  EXPECT_EQ(CEmailInfo::CreateModuleObject(nullObject, &module, &iface, IID_IReportMail, guard), E_FAIL);
  EXPECT_EQ(module, nullptr) << "the null object is stored";
  EXPECT_FALSE(guard.Failed()) << "a broken contract is no fault";
}

TEST(CreateModuleObject, KeepsTheModuleObjectWhenTheInterfaceIsMissing) {
  CModuleLoader loader;
  ASSERT_EQ(loader.Load(TestModulePath(kSupportModule).c_str()), S_OK);
  IModuleObject* module = nullptr;
  void* iface = nullptr;
  CModuleGuard guard;
  EXPECT_EQ(CEmailInfo::CreateModuleObject(loader, &module, &iface, IID_IConfigReader, guard), E_NOINTERFACE);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(iface, nullptr);
  module->Release();
}

TEST(CreateModuleObject, HandsOutTheRequestedInterface) {
  CModuleLoader loader;
  ASSERT_EQ(loader.Load(TestModulePath(kSupportModule).c_str()), S_OK);
  IModuleObject* module = nullptr;
  void* iface = nullptr;
  CModuleGuard guard;
  ASSERT_EQ(CEmailInfo::CreateModuleObject(loader, &module, &iface, IID_IReportMail, guard), S_OK);
  ASSERT_NE(module, nullptr);
  ASSERT_NE(iface, nullptr);
  auto* mail = static_cast<IReportMail*>(iface);
  LONG isDefault = -1;
  mail->GetDebuggerDefault(&isDefault);
  EXPECT_TRUE(isDefault == 0 || isDefault == 1);
  mail->Release();
  module->Release();
}

TEST(CreateModuleObject, AFaultInAnyStepFailsAndStopsTheModule) {
  struct {
    const char* call;
    bool objectKept;
  } rows[] = {{"create", false}, {"IModuleObject.Initialize", true}, {"IModuleObject.QueryInterface", true}};
  for (const auto& row : rows) {
    SetEnvironmentVariableA("PELLORIN_MODULE_FAULT", (std::string("harrowick ") + row.call + " access-violation").c_str());
    CModuleLoader loader;
    ASSERT_EQ(loader.Load(TestModulePath(kFaultyModule).c_str()), S_OK);
    IModuleObject* module = nullptr;
    void* iface = reinterpret_cast<void*>(1);
    CModuleGuard guard;
    EXPECT_EQ(CEmailInfo::CreateModuleObject(loader, &module, &iface, IID_IReportMail, guard), E_FAIL) << row.call;
    EXPECT_TRUE(guard.Failed()) << row.call;
    EXPECT_EQ(module != nullptr, row.objectKept) << row.call;
    EXPECT_EQ(iface, nullptr) << row.call;
    // Neither released nor unloaded: the module's code does not run again.
    loader.Abandon();
  }
  SetEnvironmentVariableA("PELLORIN_MODULE_FAULT", nullptr);
}

TEST(EmailInfo, WithoutTheSupportModuleBesideTheProgramThereIsNoInterface) {
  // Test programs have no Harrowick.dll beside them.
  CEmailInfo info;
  EXPECT_EQ(info.Mail(), nullptr);
  EXPECT_FALSE(info.SetRecipientFromConfig());
}

}  // namespace pellorin
