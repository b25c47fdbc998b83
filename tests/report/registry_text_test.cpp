#include "report/registry_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const wchar_t* kTestKey = L"Software\\Trumvale\\PellorinReportTests";

struct SRegistryCase {
  const char* name;
  DWORD type;
  std::vector<BYTE> data;
  DWORD capacity;
  std::wstring expected;
  int storedBytes = -1;  // fewer bytes than data holds, to store text without its NUL
};

std::vector<BYTE> Bytes(const std::wstring& text) {
  const auto* p = reinterpret_cast<const BYTE*>(text.c_str());
  return std::vector<BYTE>(p, p + (text.size() + 1) * sizeof(wchar_t));
}

}  // namespace

TEST(ReadRegistryText, ReadsOnlyWholeTerminatedTextThatFits) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kTestKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const std::wstring name32(32, L'n');
  std::vector<BYTE> odd = Bytes(L"abc");
  odd.push_back(0);
  const DWORD number = 7;
  const SRegistryCase cases[] = {
      {"text", REG_SZ, Bytes(L"C:\\Data"), 260, L"C:\\Data"},
      {"expandable text is not expanded", REG_EXPAND_SZ, Bytes(L"%TEMP%\\x"), 260, L"%TEMP%\\x"},
      {"32 characters fill 33", REG_SZ, Bytes(name32), 33, name32},
      {"33 characters do not fit 33", REG_SZ, Bytes(name32 + L"x"), 33, L""},
      // The system adds a forgotten NUL when the byte after the data is one, so the data
      // goes on past what is stored.
      {"not terminated", REG_SZ, Bytes(L"abcd"), 260, L"", 6},
      {"odd byte count", REG_SZ, odd, 260, L""},
      {"no data", REG_SZ, {}, 260, L""},
      {"just the NUL", REG_SZ, Bytes(L""), 260, L""},
      {"a number", REG_DWORD, std::vector<BYTE>(reinterpret_cast<const BYTE*>(&number),
                                                reinterpret_cast<const BYTE*>(&number) + 4), 260, L""},
      {"binary text bytes", REG_BINARY, Bytes(L"abc"), 260, L""},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(RegSetValueExW(key, L"Value", 0, c.type, c.data.data(),
                             static_cast<DWORD>(c.storedBytes >= 0 ? c.storedBytes : c.data.size())),
              ERROR_SUCCESS)
        << c.name;
    std::vector<wchar_t> buffer(c.capacity, L'\0');
    ReadRegistryText(key, L"Value", buffer.data(), c.capacity);
    EXPECT_EQ(std::wstring(buffer.data()), c.expected) << c.name;
  }
  wchar_t buffer[16] = {};
  ReadRegistryText(key, L"Missing", buffer, 16);
  EXPECT_STREQ(buffer, L"");
  RegCloseKey(key);
  RegDeleteTreeW(HKEY_CURRENT_USER, kTestKey);
}
