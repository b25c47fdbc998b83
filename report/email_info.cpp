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

// Once the module's guard has failed the object is left as it is: releasing it runs the
// module's code.
template <class T>
void ReleaseAndClear(T*& p, CModuleGuard& guard) {
  if (p == nullptr) return;
  guard.Call([p] { p->Release(); });
  p = nullptr;
}

// A module that faulted stays loaded, untouched, until the process ends.
void LetGo(CModuleLoader& loader, const CModuleGuard& guard) {
  if (guard.Failed()) {
    loader.Abandon();
  } else {
    loader.Unload();
  }
}

}  // namespace

CEmailInfo::CEmailInfo() {
  const std::wstring path = ModulePath(kSupportModuleFile);
  if (m_loader.Load(path.c_str()) != S_OK) return;
  void* mail = nullptr;
  const HRESULT hr = CreateModuleObject(m_loader, &m_pModule, &mail, IID_IReportMail, m_guard);
  if (FAILED(hr) || mail == nullptr || m_pModule == nullptr) return;
  m_pMail = static_cast<IReportMail*>(mail);
  SetRecipientFromConfig();
}

CEmailInfo::~CEmailInfo() {
  // The objects live in the module's code: release them before it goes.
  ReleaseAndClear(m_pMail, m_guard);
  ReleaseAndClear(m_pModule, m_guard);
  LetGo(m_loader, m_guard);
}

HRESULT CEmailInfo::CreateModuleObject(const CModuleLoader& loader, IModuleObject** module, void** iface,
                                       const IID& iid, CModuleGuard& guard) {
  if (module == nullptr || iface == nullptr) return E_INVALIDARG;
  *iface = nullptr;
  if (loader.Module() == nullptr) return E_NOTIMPL;
  const FARPROC entry = GetProcAddress(loader.Module(), MAKEINTRESOURCEA(kCreateModuleObjectOrdinal));
  if (entry == nullptr) return E_NOTIMPL;
  const auto create = reinterpret_cast<CreateModuleObjectFn>(reinterpret_cast<void*>(entry));
  IModuleObject* created = nullptr;
  const bool returned = guard.Call([&] { created = create(); });
  *module = created;
  if (!returned) return E_FAIL;
  if (created == nullptr) return E_FAIL;
  if (!guard.Call([created] { created->Initialize(); })) return E_FAIL;
  HRESULT hr = E_FAIL;
  if (!guard.Call([&] { hr = created->QueryInterface(iid, iface); })) {
    // Whatever the module wrote there before it failed is not an interface to use.
    *iface = nullptr;
    return E_FAIL;
  }
  return hr;
}

BOOL CEmailInfo::SetRecipientFromConfig() {
  if (Mail() == nullptr) return FALSE;
  CModuleLoader config;
  CModuleGuard configGuard;
  const std::wstring path = ModulePath(kConfigModuleFile);
  config.Load(path.c_str());
  IModuleObject* module = nullptr;
  void* reader = nullptr;
  const HRESULT hr = CreateModuleObject(config, &module, &reader, IID_IConfigReader, configGuard);
  if (FAILED(hr) || reader == nullptr) {
    ReleaseAndClear(module, configGuard);
    LetGo(config, configGuard);
    return FALSE;
  }
  auto* configReader = static_cast<IConfigReader*>(reader);

  wchar_t value[kRecipientBufferChars] = {};
  const bool read = configGuard.Call([&] {
    configReader->GetValue(L"info", L"recv", value, static_cast<LONG>(kRecipientBufferChars), 0, 0);
  });
  // A configuration module that failed gives no recipient, as one that is missing.
  if (!read) {
    LetGo(config, configGuard);
    return FALSE;
  }
  // The module is not ours: never read past the buffer, whatever it wrote.
  value[kRecipientBufferChars - 1] = L'\0';
  const std::u16string recipient = RecipientFromConfigValue(U(value));
  BSTR text = SysAllocString(W(recipient));
  const bool handedOver = CallMail([text](IReportMail& mail) { mail.SetRecipient(text); });

  ReleaseAndClear(configReader, configGuard);
  ReleaseAndClear(module, configGuard);
  LetGo(config, configGuard);
  return handedOver ? TRUE : FALSE;
}

}  // namespace pellorin
