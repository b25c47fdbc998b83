#include "report/module_loader.h"

#include <shlwapi.h>

#include <string>

#include "platform/module_path.h"
#include "report/module_path_rules.h"

namespace pellorin {

CModuleLoader::~CModuleLoader() { Unload(); }

HRESULT CModuleLoader::Load(const wchar_t* path) {
  if (path == nullptr || IsBadStringPtrW(path, static_cast<UINT_PTR>(-1))) return E_INVALIDARG;
  // Refused before the system sees it: anything but a full path would be looked up along the
  // DLL search order, working folder and PATH included.
  if (!IsFullPath(U(path))) return E_INVALIDARG;
  if (m_hModule != nullptr) return E_ACCESSDENIED;
  HMODULE module = LoadLibraryW(path);
  if (module == nullptr) return E_HANDLE;
  m_hModule = module;
  GetModuleFileNameW(m_hModule, m_szPath, MAX_PATH);
  m_szPath[MAX_PATH - 1] = L'\0';  // a cut path is not terminated on older systems
  return S_OK;
}

void CModuleLoader::Unload() {
  if (m_hModule == nullptr) return;
  FreeLibrary(m_hModule);
  m_hModule = nullptr;
  m_szPath[0] = L'\0';
}

void CModuleLoader::Abandon() {
  m_hModule = nullptr;
  m_szPath[0] = L'\0';
}

std::wstring GetProgramFolder() {
  std::u16string path = WholeProgramFilePath().value_or(u"");
  if (path.empty()) return {};
  // It only ever shortens the text in place.
  PathRemoveFileSpecW(W(path.data()));
  return W(path.c_str());
}

}  // namespace pellorin
