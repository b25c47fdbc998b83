#include "platform/app/gui_app_base.h"

namespace pellorin {

namespace {
CGuiAppBase* g_app = nullptr;
}

CGuiAppBase::CGuiAppBase() { g_app = this; }

CGuiAppBase::~CGuiAppBase() {
  if (g_app == this) g_app = nullptr;
}

CGuiAppBase* CGuiAppBase::Current() { return g_app; }

int RunGuiApp(HINSTANCE instance, const std::wstring& arguments) {
  CGuiAppBase* app = CGuiAppBase::Current();
  if (app == nullptr) return 1;
  app->m_hInstance = instance;
  app->m_strCmdLine = arguments;
  // None of our programs keeps running after InitInstance: whatever it returns, no message loop
  // runs and ExitInstance gives the exit code.
  app->InitInstance();
  return app->ExitInstance();
}

}  // namespace pellorin
