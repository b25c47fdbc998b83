// The modules the report tests load, by their Windows paths (the build's Unix paths reached
// through Wine's Z: drive), and a working folder with modules planted in it.
#pragma once

#include "platform/win/win32.h"

#include <initializer_list>
#include <string>

#include "tests/support/temp_folder.h"

namespace pellorin {

inline constexpr const char* kSupportModule = PELLORIN_TEST_SUPPORT_MODULE;
inline constexpr const char* kNoEntryModule = PELLORIN_TEST_NO_ENTRY_MODULE;
inline constexpr const char* kNullObjectModule = PELLORIN_TEST_NULL_OBJECT_MODULE;
inline constexpr const char* kFaultingDllMainModule = PELLORIN_TEST_FAULTING_DLLMAIN_MODULE;
// The support module's stand-in built to fail where PELLORIN_MODULE_FAULT says.
inline constexpr const char* kFaultyModule = PELLORIN_TEST_FAULTY_SUPPORT_MODULE;

inline std::wstring TestModulePath(const char* unixPath) {
  std::wstring path = L"Z:";
  for (const char* p = unixPath; *p != '\0'; ++p) path += (*p == '/') ? L'\\' : static_cast<wchar_t>(*p);
  return path;
}

// A fresh folder, made the current folder for the object's life, holding a copy of a module
// under each of the given names: what a stranger drops in the folder a program is started in.
class CPlantedWorkingFolder {
 public:
  explicit CPlantedWorkingFolder(std::initializer_list<const wchar_t*> names) {
    GetCurrentDirectoryW(MAX_PATH, m_previous);
    for (const wchar_t* name : names) {
      CopyFileW(TestModulePath(kNoEntryModule).c_str(), (Path() + L"\\" + name).c_str(), FALSE);
    }
    SetCurrentDirectoryW(Path().c_str());
  }
  ~CPlantedWorkingFolder() { SetCurrentDirectoryW(m_previous); }
  CPlantedWorkingFolder(const CPlantedWorkingFolder&) = delete;
  CPlantedWorkingFolder& operator=(const CPlantedWorkingFolder&) = delete;

  std::wstring Path() const { return m_folder.path().wstring(); }

 private:
  CTempFolder m_folder;
  wchar_t m_previous[MAX_PATH] = {};
};

}  // namespace pellorin
