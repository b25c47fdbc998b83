// Modules that break the contract, for the loader's tests: built once without the creation
// entry (FAKE_MODULE_NO_ENTRY) and once with an entry that makes no object.
#include "platform/win/win32.h"

#ifndef FAKE_MODULE_NO_ENTRY
extern "C" void* WINAPI CreateNothing() { return nullptr; }
#endif

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
