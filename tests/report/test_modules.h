// The modules the report tests load, by their Windows paths (the build's Unix paths reached
// through Wine's Z: drive).
#pragma once

#include <string>

inline constexpr const char* kSupportModule = PELLORIN_TEST_SUPPORT_MODULE;
inline constexpr const char* kNoEntryModule = PELLORIN_TEST_NO_ENTRY_MODULE;
inline constexpr const char* kNullObjectModule = PELLORIN_TEST_NULL_OBJECT_MODULE;

inline std::wstring TestModulePath(const char* unixPath) {
  std::wstring path = L"Z:";
  for (const char* p = unixPath; *p != '\0'; ++p) path += (*p == '/') ? L'\\' : static_cast<wchar_t>(*p);
  return path;
}
