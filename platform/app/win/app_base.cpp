#include "platform/app/app_base.h"

#include "platform/win/system_library.h"
#include "platform/win/win32.h"

namespace pellorin {

int CAppBase::Run() {
  if (!InitInstance()) return ExitInstance();
  // Bound here, not imported: a windowless program, whose InitInstance does all its work, never
  // loads USER32.
  static const auto getMessage = SystemFunction<decltype(GetMessageW)>(L"user32.dll", "GetMessageW");
  static const auto translate = SystemFunction<decltype(TranslateMessage)>(L"user32.dll", "TranslateMessage");
  static const auto dispatch = SystemFunction<decltype(DispatchMessageW)>(L"user32.dll", "DispatchMessageW");
  if (getMessage == nullptr || translate == nullptr || dispatch == nullptr) return ExitInstance();
  MSG msg;
  // GetMessageW gives -1 on failure; treat that like WM_QUIT rather than spinning.
  while (getMessage(&msg, nullptr, 0, 0) > 0) {
    translate(&msg);
    dispatch(&msg);
  }
  return ExitInstance();
}

}  // namespace pellorin
