// Functions of the system's own DLLs, bound on first use. A DLL in a program's import table is
// loaded, with everything it imports, before the program's first line: USER32 and SHELL32 cost
// a windowless pass more than its settings, its registry key and its journal together (under
// Wine about 30 ms of a 40 ms start). Bound here, a DLL is loaded only on the paths that call
// it. Windows only.
#pragma once

#include "platform/win/win32.h"

namespace pellorin {

// GetProcAddress of `function` in the system folder's `dll`, loaded by its full path (never
// from the program's or the current folder) and kept loaded; null when either is missing.
FARPROC SystemLibraryFunction(const wchar_t* dll, const char* function);

// The same, typed by the function's declaration: SystemFunction<decltype(InternetCrackUrlW)>.
template <typename Function>
Function* SystemFunction(const wchar_t* dll, const char* function) {
  return reinterpret_cast<Function*>(reinterpret_cast<void*>(SystemLibraryFunction(dll, function)));
}

// A registry function (RegOpenKeyExW, ...). From Windows 8 on, KERNELBASE serves them, and
// ADVAPI32's own only forward there; every process has KERNELBASE loaded from its start, while
// ADVAPI32 brings its imports along (about 5 ms of a pass's start under Wine). Windows 7's
// KERNELBASE has none: there they come from the system folder's ADVAPI32. Null when neither
// has it.
FARPROC RegistryLibraryFunction(const char* function);
template <typename Function>
Function* RegistryFunction(const char* function) {
  return reinterpret_cast<Function*>(reinterpret_cast<void*>(RegistryLibraryFunction(function)));
}

}  // namespace pellorin
