#include "outside/module_base.h"

HMODULE g_thisModule = nullptr;
std::atomic<long> g_liveObjects{0};

std::wstring ThisModuleFolder() {
  wchar_t path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameW(g_thisModule, path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return {};
  std::wstring folder(path, n);
  const std::size_t slash = folder.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash);
}

BOOL HandleDllMain(const char* module, HMODULE self, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_thisModule = self;
    DisableThreadLibraryCalls(self);
    WriteJournal(module, "load");
  } else if (reason == DLL_PROCESS_DETACH) {
    // A null `reserved` means FreeLibrary; otherwise the process is ending with us loaded.
    WriteJournal(module, reserved == nullptr ? "unload" : "process-exit-while-loaded",
                 "live-objects=" + std::to_string(g_liveObjects.load()));
  }
  return TRUE;
}
