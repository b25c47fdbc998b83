#include "platform/win/registry_key.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pellorin {

namespace {

const char16_t* kTestKey = u"Software\\Trumvale\\PellorinPlatformTests";

struct SRegistryCase {
  const char* name;
  DWORD type;
  std::vector<BYTE> data;
  std::size_t capacity;
  std::u16string expected;
  ERegistryTextState state = ERegistryTextState::Read;
  int storedBytes = -1;  // fewer bytes than data holds, to store text without its NUL
};

std::vector<BYTE> Bytes(const std::wstring& text) {
  const auto* p = reinterpret_cast<const BYTE*>(text.c_str());
  return std::vector<BYTE>(p, p + (text.size() + 1) * sizeof(wchar_t));
}

}  // namespace

TEST(ReadRegistryText, ReadsOnlyWholeTerminatedTextThatFitsAndSaysWhyNot) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, W(kTestKey), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const std::wstring name32(32, L'n');
  std::vector<BYTE> odd = Bytes(L"abc");
  odd.push_back(0);
  const DWORD number = 7;
  ASSERT_TRUE(SetEnvironmentVariableW(L"PELLORIN_TEST_DRIVE", L"C:"));
  SetEnvironmentVariableW(L"PELLORIN_TEST_NONE", nullptr);
  ASSERT_TRUE(SetEnvironmentVariableW(L"PELLORIN_TEST_LONG", std::wstring(252, L'l').c_str()));
  using enum ERegistryTextState;
  const SRegistryCase cases[] = {
      {"text", REG_SZ, Bytes(L"C:\\Data"), 260, u"C:\\Data"},
      {"a text's references stay", REG_SZ, Bytes(L"%PELLORIN_TEST_DRIVE%\\x"), 260, u"%PELLORIN_TEST_DRIVE%\\x"},
      {"expandable text is expanded", REG_EXPAND_SZ, Bytes(L"%PELLORIN_TEST_DRIVE%\\PData"), 260, u"C:\\PData"},
      {"a reference to no variable", REG_EXPAND_SZ, Bytes(L"%PELLORIN_TEST_NONE%\\PData"), 260, u"",
       UnknownVariable},
      {"expanded beyond the buffer", REG_EXPAND_SZ, Bytes(L"C:\\%PELLORIN_TEST_LONG%\\data"), 260, u"", TooLong},
      {"expanded to 259 characters", REG_EXPAND_SZ, Bytes(L"C:\\%PELLORIN_TEST_LONG%\\dat"), 260,
       u"C:\\" + std::u16string(252, u'l') + u"\\dat"},
      {"32 characters fill 33", REG_SZ, Bytes(name32), 33, U(name32.c_str())},
      {"33 characters do not fit 33", REG_SZ, Bytes(name32 + L"x"), 33, u"", TooLong},
      // The system adds a forgotten NUL when the byte after the data is one, so the data
      // goes on past what is stored.
      {"not terminated", REG_SZ, Bytes(L"abcd"), 260, u"", Malformed, 6},
      {"odd byte count", REG_SZ, odd, 260, u"", Malformed},
      {"no data", REG_SZ, {}, 260, u"", Malformed},
      {"just the NUL", REG_SZ, Bytes(L""), 260, u""},
      {"a number", REG_DWORD, std::vector<BYTE>(reinterpret_cast<const BYTE*>(&number),
                                                reinterpret_cast<const BYTE*>(&number) + 4), 260, u"", OtherType},
      {"binary text bytes", REG_BINARY, Bytes(L"abc"), 260, u"", OtherType},
      {"a large binary", REG_BINARY, std::vector<BYTE>(2000, 1), 260, u"", OtherType},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(RegSetValueExW(key, L"Value", 0, c.type, c.data.data(),
                             static_cast<DWORD>(c.storedBytes >= 0 ? c.storedBytes : c.data.size())),
              ERROR_SUCCESS)
        << c.name;
    const SRegistryText value = ReadRegistryText(key, u"Value", c.capacity);
    EXPECT_EQ(value.text, c.expected) << c.name;
    EXPECT_EQ(value.state, c.state) << c.name;
  }
  EXPECT_EQ(ReadRegistryText(key, u"Missing", 16).state, ERegistryTextState::Missing);
  RegCloseKey(key);
  RegDeleteTreeW(HKEY_CURRENT_USER, W(kTestKey));
}

TEST(OpenRegistryKey, NullWhenTheKeyCannotBeOpened) {
  HKEY created = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, W(kTestKey), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &created,
                            nullptr),
            ERROR_SUCCESS);
  RegCloseKey(created);
  EXPECT_TRUE(OpenRegistryKey(HKEY_CURRENT_USER, kTestKey, KEY_READ));
  RegDeleteTreeW(HKEY_CURRENT_USER, W(kTestKey));
  RegDeleteKeyW(HKEY_CURRENT_USER, W(kTestKey));
  EXPECT_FALSE(OpenRegistryKey(HKEY_CURRENT_USER, kTestKey, KEY_READ));
}

}  // namespace pellorin
