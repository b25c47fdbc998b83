#include "platform/app/app_base.h"

#include "platform/win/win32.h"

namespace pellorin {

int CAppBase::Run() {
  if (!InitInstance()) return ExitInstance();
  MSG msg;
  // GetMessageW gives -1 on failure; treat that like WM_QUIT rather than spinning.
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return ExitInstance();
}

}  // namespace pellorin
