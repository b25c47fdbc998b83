// Loads one of the maker's modules by its full path, and by nothing else, and keeps it loaded
// until Unload or the end of the loader.
#pragma once

#include "platform/win/win32.h"

namespace pellorin {

class CModuleLoader {
 public:
  CModuleLoader() = default;
  CModuleLoader(const CModuleLoader&) = delete;
  CModuleLoader& operator=(const CModuleLoader&) = delete;
  virtual ~CModuleLoader();

  // S_OK; E_INVALIDARG for a null or unreadable path and for any path that is not a full path
  // (IsFullPath), without asking the system; E_ACCESSDENIED while a module is loaded; E_HANDLE
  // when the system cannot load it.
  HRESULT Load(const wchar_t* path);
  void Unload();
  // Forgets the module without unloading it: it stays loaded until the process ends. For a
  // module that faulted, whose code must not run again, and unloading runs its DllMain and
  // the destructors of its globals.
  void Abandon();

  HMODULE Module() const { return m_hModule; }
  const wchar_t* Path() const { return m_szPath; }

 private:
  HMODULE m_hModule = nullptr;
  wchar_t m_szPath[MAX_PATH] = {};
};

// The running program's folder, without a trailing backslash unless it is a drive root. Empty
// when the system cannot give the whole path (a program path of 260 characters or more comes
// back cut): then no module is loaded at all.
std::wstring GetProgramFolder();

}  // namespace pellorin
