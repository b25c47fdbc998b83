// Loads one of the maker's modules by its full path and keeps it loaded until Unload or the end
// of the loader.
#pragma once

#include "platform/win32.h"

class CModuleLoader {
 public:
  CModuleLoader() = default;
  CModuleLoader(const CModuleLoader&) = delete;
  CModuleLoader& operator=(const CModuleLoader&) = delete;
  virtual ~CModuleLoader();

  // S_OK; E_INVALIDARG for a null or unreadable path; E_ACCESSDENIED while a module is
  // loaded; E_HANDLE when the system cannot load it.
  HRESULT Load(const wchar_t* path);
  void Unload();

  HMODULE Module() const { return m_hModule; }
  const wchar_t* Path() const { return m_szPath; }

 private:
  HMODULE m_hModule = nullptr;
  wchar_t m_szPath[MAX_PATH] = {};
};

// The running program's folder, without a trailing backslash unless it is a drive root. Empty
// when the system cannot give the whole path, so that no module is looked for in a wrong place.
std::wstring GetProgramFolder();
