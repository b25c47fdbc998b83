#include "platform/client_registry.h"

#include <gtest/gtest.h>

#include <string>

#ifdef _WIN32
#include "platform/win/win32.h"
#endif

namespace pellorin {

#ifdef _WIN32
namespace {

// Points HKEY_CURRENT_USER of this process at a private key, so that the test neither sees
// nor touches the client key that other tests of the same Wine prefix may set up.
class CPrivateUserHive {
 public:
  CPrivateUserHive() {
    path_ = L"Software\\PellorinTests\\registry-" + std::to_wstring(GetCurrentProcessId());
    RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &root_, nullptr);
    overridden_ = root_ != nullptr && RegOverridePredefKey(HKEY_CURRENT_USER, root_) == ERROR_SUCCESS;
  }
  ~CPrivateUserHive() {
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    if (root_ != nullptr) RegCloseKey(root_);
    RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\PellorinTests");  // only once no other run uses it
  }
  bool ok() const { return overridden_; }

  // Creates the client key (under the private root) and returns it open.
  HKEY CreateClientKey() {
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, W(kClientKeyPath), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    return key;
  }

 private:
  std::wstring path_;
  HKEY root_ = nullptr;
  bool overridden_ = false;
};

void SetValue(HKEY key, const wchar_t* name, DWORD type, const void* data, DWORD size) {
  ASSERT_EQ(RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
}

}  // namespace

TEST(ClientRegistry, AbsentKeyOpensAsNull) {
  CPrivateUserHive hive;
  ASSERT_TRUE(hive.ok());
  EXPECT_EQ(SystemRegistry().OpenClientKey(), nullptr);
}

TEST(ClientRegistry, TextsAndQwordsOfTheClientKey) {
  CPrivateUserHive hive;
  ASSERT_TRUE(hive.ok());
  HKEY raw = hive.CreateClientKey();
  ASSERT_NE(raw, nullptr);
  const wchar_t folder[] = L"C:\\Data\\";
  SetValue(raw, L"AppDataPath", REG_SZ, folder, sizeof folder);
  const wchar_t expand[] = L"%TEMP%\\x";
  SetValue(raw, L"Expand", REG_EXPAND_SZ, expand, sizeof expand);
  SetValue(raw, L"Binary", REG_BINARY, folder, sizeof folder);
  const std::wstring tooLong(260, L'x');
  SetValue(raw, L"TooLong", REG_SZ, tooLong.c_str(), static_cast<DWORD>((tooLong.size() + 1) * 2));
  const DWORD small = 0x11223344;
  SetValue(raw, L"Dword", REG_DWORD, &small, sizeof small);
  RegCloseKey(raw);

  // Wine's RegSetValueExW terminates a text itself, so an unterminated value cannot be made
  // here; RegistryText covers that rule.
  std::unique_ptr<IClientKey> key = SystemRegistry().OpenClientKey();
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->ReadText(u"AppDataPath", 260).text, u"C:\\Data\\");
  wchar_t temp[MAX_PATH] = {};
  ASSERT_GT(GetEnvironmentVariableW(L"TEMP", temp, MAX_PATH), 0u);
  EXPECT_EQ(key->ReadText(u"Expand", 260).text, std::u16string(U(temp)) + u"\\x");
  EXPECT_EQ(key->ReadText(u"Binary", 260).state, ERegistryTextState::OtherType);
  EXPECT_EQ(key->ReadText(u"TooLong", 260).state, ERegistryTextState::TooLong);
  EXPECT_EQ(key->ReadText(u"Missing", 260).state, ERegistryTextState::Missing);

  EXPECT_EQ(key->ReadQword(u"LastCleanTime"), 0u);
  key->WriteQword(u"LastCleanTime", 0x0102030405060708ull);
  EXPECT_EQ(key->ReadQword(u"LastCleanTime"), 0x0102030405060708ull);
  EXPECT_EQ(key->ReadQword(u"Dword"), 0x11223344u);  // a 4-byte value fills the low half
  DWORD type = 0;
  RegGetValueW(HKEY_CURRENT_USER, W(kClientKeyPath), L"LastCleanTime", RRF_RT_ANY, &type, nullptr, nullptr);
  EXPECT_EQ(type, static_cast<DWORD>(REG_QWORD));
}

#else

TEST(ClientRegistry, NativeBuildHasNoClientKey) { EXPECT_EQ(SystemRegistry().OpenClientKey(), nullptr); }

#endif

}  // namespace pellorin
