// Our own application object for the GUI programs: one global instance, an InitInstance that
// does the program's work, commands the dialogs do not handle routed to it. Windows only.
#pragma once

#include "platform/win/win32.h"

#include <string>

namespace pellorin {

class CDialogBase;

class CGuiAppBase {
 public:
  CGuiAppBase();
  CGuiAppBase(const CGuiAppBase&) = delete;
  CGuiAppBase& operator=(const CGuiAppBase&) = delete;
  virtual ~CGuiAppBase();

  // The program's work. FALSE ends the program without a message loop.
  virtual BOOL InitInstance() { return TRUE; }
  virtual int ExitInstance() { return 0; }
  // A WM_COMMAND that no dialog handled; true when the application took it.
  virtual bool OnCommand(UINT /*id*/) { return false; }

  static CGuiAppBase* Current();

  HINSTANCE m_hInstance = nullptr;
  std::wstring m_strCmdLine;  // the arguments, without the program's name
  CDialogBase* m_pMainWnd = nullptr;

 protected:
  // The standard help command. These programs ship no help file, so there is nothing to open.
  void OnHelp() {}
};

// The body of wWinMain: runs the one application object; returns the process exit code.
int RunGuiApp(HINSTANCE instance, const std::wstring& arguments);

// The command id of the standard help command.
inline constexpr UINT kHelpCommandId = 0xE146;

}  // namespace pellorin
