// The fault point of the stand-in modules built for the fault scenarios: with
// PELLORIN_MODULE_FAULT="<module> <call> <how>" in the environment, that call of that module
// journals "<module> fault <call> <how>" and then does as <how> says:
// - "access-violation" writes through a null pointer;
// - "cxx-exception" throws a std::runtime_error out of the module;
// - "msvc-exception" raises what an MSVC-built module's uncaught C++ exception is;
// - "handled-access-violation" has the system's own probes take access violations of its
//   (IsBadReadPtr, IsBadWritePtr, IsBadStringPtrA, lstrlenA), then the call goes on;
// - "hang" never returns;
// - "exit-process" ends the process with exit code 7;
// - "pump-messages" handles the thread's messages, as a module with a window of its own does,
//   until a file named "send-may-return" is beside the module (20 s at most), then the call
//   goes on.
#include <stdexcept>
#include <string>

#include "outside/fault_point.h"
#include "outside/journal.h"
#include "outside/module_base.h"
#include "platform/win/win32.h"

namespace {

int* volatile g_nowhere = nullptr;
const char* const kUnmapped = reinterpret_cast<const char*>(0x10);

std::string FaultOrder() {
  char text[256] = {};
  const DWORD n = GetEnvironmentVariableA("PELLORIN_MODULE_FAULT", text, sizeof text);
  return n > 0 && n < sizeof text ? std::string(text, n) : std::string();
}

// The compiler's magic number, the thrown object and its type information (none here), and on
// x64 the module's base address.
void RaiseMsvcThrow() {
  const ULONG_PTR arguments[] = {0x19930520, 0, 0, reinterpret_cast<ULONG_PTR>(g_thisModule)};
  RaiseException(0xE06D7363, EXCEPTION_NONCONTINUABLE, sizeof(void*) == 8 ? 4 : 3, arguments);
}

void ProbeUnmappedMemory() {
  volatile bool bad = IsBadReadPtr(kUnmapped, 1) && IsBadWritePtr(const_cast<char*>(kUnmapped), 1) &&
                      IsBadStringPtrA(kUnmapped, 16) && lstrlenA(kUnmapped) == 0;
  static_cast<void>(bad);
}

void PumpMessagesUntilReleased() {
  const std::wstring release = ThisModuleFolder() + L"\\send-may-return";
  const ULONGLONG end = GetTickCount64() + 20000;
  while (GetFileAttributesW(release.c_str()) == INVALID_FILE_ATTRIBUTES && GetTickCount64() < end) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
  }
}

}  // namespace

void FaultPoint(const char* module, const char* call) {
  const std::string order = FaultOrder();
  const std::string prefix = std::string(module) + " " + call + " ";
  if (order.compare(0, prefix.size(), prefix) != 0) return;
  const std::string how = order.substr(prefix.size());
  WriteJournal(module, "fault", std::string(call) + " " + how);
  if (how == "access-violation") *g_nowhere = 1;
  if (how == "cxx-exception") throw std::runtime_error(std::string(call) + " failed");
  if (how == "msvc-exception") RaiseMsvcThrow();
  if (how == "handled-access-violation") ProbeUnmappedMemory();
  if (how == "hang") {
    for (;;) Sleep(INFINITE);
  }
  if (how == "exit-process") ExitProcess(7);
  if (how == "pump-messages") PumpMessagesUntilReleased();
}
