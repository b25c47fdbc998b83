// Crashpost.exe: the error-report dialog. The client starts it after a failure, or with the
// product's name as its command line for an automatic slow-download report.
#include <string>

#include "platform/dll_search.h"
#include "platform/app/gui_app_base.h"
#include "platform/win/win32.h"
#include "report/crashpost_app.h"
#include "report/report_rules.h"

using namespace pellorin;

// The one application object, built by static initialisation.
CCrashpostApp theApp;

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  RemoveCurrentFolderFromDllSearch();
  // Cut the program's name ourselves, by the rule of the C runtime's start-up code that fills in
  // the entry point's argument, so the rule is one we test.
  const std::u16string_view arguments = ArgumentsOfCommandLine(U(GetCommandLineW()));
  return RunGuiApp(instance, std::wstring(W(arguments.data()), arguments.size()));
}
