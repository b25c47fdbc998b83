// The report mail record: the support module, loaded for the record's whole life, its report
// interface, and the recipient that the configuration module supplies.
#pragma once

#include "platform/win/win32.h"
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
  // it for `iid`. The module object is kept in *module even when the query fails.
  static HRESULT CreateModuleObject(const CModuleLoader& loader, IModuleObject** module, void** iface,
                                    const IID& iid);

  // Hands the recipient from the configuration module to the support module; TRUE when done.
  BOOL SetRecipientFromConfig();

  IReportMail* Mail() const { return m_pMail; }

 private:
  IReportMail* m_pMail = nullptr;
  IModuleObject* m_pModule = nullptr;
  CModuleLoader m_loader;
};

}  // namespace pellorin
