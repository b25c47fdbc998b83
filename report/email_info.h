// The report mail record: the support module, loaded for the record's whole life, its report
// interface, and the recipient that the configuration module supplies. Every call into either
// module goes through that module's guard.
#pragma once

#include "platform/win/win32.h"
#include "report/module_guard.h"
#include "report/module_loader.h"
#include "report/report_interfaces.h"

namespace pellorin {

class CEmailInfo {
 public:
  CEmailInfo();
  CEmailInfo(const CEmailInfo&) = delete;
  CEmailInfo& operator=(const CEmailInfo&) = delete;
  virtual ~CEmailInfo();

  // Obtains the module object through ordinal 1 of the loader's module, initialises it and asks
  // it for `iid`, each call through `guard`. The module object is kept in *module even when the
  // query fails; *iface is null unless the query gave an interface. E_FAIL when a call faulted
  // or threw: what *module then holds belongs to a module that must not be called again
  // (guard.Failed()).
  static HRESULT CreateModuleObject(const CModuleLoader& loader, IModuleObject** module, void** iface,
                                    const IID& iid, CModuleGuard& guard);

  // Hands the recipient from the configuration module to the support module; TRUE when done.
  BOOL SetRecipientFromConfig();

  // The report interface; null without one, and once the support module has faulted, so that
  // from then on everything runs as without the module.
  IReportMail* Mail() const { return m_guard.Failed() ? nullptr : m_pMail; }
  // Runs call(mail) through the support module's guard; false without a report interface or
  // when the call faulted or threw.
  template <class F>
  bool CallMail(F&& call) {
    IReportMail* mail = Mail();
    return mail != nullptr && m_guard.Call([&] { call(*mail); });
  }
  bool SupportModuleFailed() const { return m_guard.Failed(); }

 private:
  IReportMail* m_pMail = nullptr;
  IModuleObject* m_pModule = nullptr;
  CModuleLoader m_loader;
  CModuleGuard m_guard;
};

}  // namespace pellorin
