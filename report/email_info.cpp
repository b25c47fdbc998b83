#include "report/email_info.h"

#include <oleauto.h>

#include <algorithm>
#include <string>

#include "report/recipient_rules.h"

namespace pellorin {

namespace {

std::wstring ModulePath(const wchar_t* file) {
  const std::wstring folder = GetProgramFolder();
  // Without a folder there is no module to load: the loader refuses the empty path, where the
  // system would look for ".dll" along its search order.
  if (folder.empty()) return {};
  return folder + file;
}

template <class T>
void ReleaseAndClear(T*& p) {
  if (p == nullptr) return;
  p->Release();
  p = nullptr;
}

}  // namespace

CEmailInfo::CEmailInfo() {
  const std::wstring path = ModulePath(kSupportModuleFile);
  if (m_loader.Load(path.c_str()) != S_OK) return;
  void* mail = nullptr;
  const HRESULT hr = CreateModuleObject(m_loader, &m_pModule, &mail, IID_IReportMail);
  if (FAILED(hr) || mail == nullptr || m_pModule == nullptr) return;
  m_pMail = static_cast<IReportMail*>(mail);
  SetRecipientFromConfig();
}

CEmailInfo::~CEmailInfo() {
  // The objects live in the module's code: release them before it goes.
  ReleaseAndClear(m_pMail);
  ReleaseAndClear(m_pModule);
  m_loader.Unload();
}

HRESULT CEmailInfo::CreateModuleObject(const CModuleLoader& loader, IModuleObject** module, void** iface,
                                       const IID& iid) {
  if (module == nullptr || iface == nullptr) return E_INVALIDARG;
  if (loader.Module() == nullptr) return E_NOTIMPL;
  const FARPROC entry = GetProcAddress(loader.Module(), MAKEINTRESOURCEA(kCreateModuleObjectOrdinal));
  if (entry == nullptr) return E_NOTIMPL;
  const auto create = reinterpret_cast<CreateModuleObjectFn>(reinterpret_cast<void*>(entry));
  *module = create();
  if (*module == nullptr) return E_FAIL;
  (*module)->Initialize();
  return (*module)->QueryInterface(iid, iface);
}

BOOL CEmailInfo::SetRecipientFromConfig() {
  if (m_pMail == nullptr) return FALSE;
  CModuleLoader config;
  const std::wstring path = ModulePath(kConfigModuleFile);
  config.Load(path.c_str());
  IModuleObject* module = nullptr;
  void* reader = nullptr;
  const HRESULT hr = CreateModuleObject(config, &module, &reader, IID_IConfigReader);
  if (FAILED(hr) || reader == nullptr) {
    ReleaseAndClear(module);
    config.Unload();
    return FALSE;
  }
  auto* configReader = static_cast<IConfigReader*>(reader);

  wchar_t value[kRecipientBufferChars] = {};
  configReader->GetValue(L"info", L"recv", value, static_cast<LONG>(kRecipientBufferChars), 0, 0);
  // The module is not ours: never read past the buffer, whatever it wrote.
  value[kRecipientBufferChars - 1] = L'\0';
  const std::u16string recipient = RecipientFromConfigValue(U(value));
  m_pMail->SetRecipient(SysAllocString(W(recipient)));

  ReleaseAndClear(configReader);
  ReleaseAndClear(module);
  config.Unload();
  return TRUE;
}

}  // namespace pellorin
