// Modules that break the contract, for the loader's and the guard's tests: built once without
// the creation entry (FAKE_MODULE_NO_ENTRY), once with an entry that makes no object, and once
// with a DllMain that faults when the module is loaded (FAKE_MODULE_FAULTING_DLLMAIN).
#include "platform/win/win32.h"

#ifndef FAKE_MODULE_NO_ENTRY
extern "C" void* WINAPI CreateNothing() { return nullptr; }
#endif

#ifdef FAKE_MODULE_FAULTING_DLLMAIN
namespace {
int* volatile g_nowhere = nullptr;
}  // namespace
#endif

extern "C" BOOL WINAPI DllMain(HINSTANCE, [[maybe_unused]] DWORD reason, LPVOID) {
#ifdef FAKE_MODULE_FAULTING_DLLMAIN
  if (reason == DLL_PROCESS_ATTACH) *g_nowhere = 1;
#endif
  return TRUE;
}
