#include "report/crashpost_app.h"

#include <commctrl.h>

#include "report/crashpost_dlg.h"

namespace pellorin {

bool CCrashpostApp::OnCommand(UINT id) {
  if (id != kHelpCommandId) return false;
  OnHelp();
  return true;
}

BOOL CCrashpostApp::InitInstance() {
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;  // 8 bytes
  controls.dwICC = ICC_WIN95_CLASSES;
  InitCommonControlsEx(&controls);

  CGuiAppBase::InitInstance();

  // The dialog's construction already loads the support module and hands it the recipient.
  CCrashpostDlg dialog(nullptr);
  m_pMainWnd = &dialog;
  dialog.SetCommandLine(m_strCmdLine.c_str());
  dialog.DoModal();
  m_pMainWnd = nullptr;
  return FALSE;
}

}  // namespace pellorin
