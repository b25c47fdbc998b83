// Purgelet.exe: started by the client without arguments; no window, no console, one pass.
#include "cleanup/purgelet_app.h"
#include "platform/dll_search.h"
#include "platform/win/win32.h"

using namespace pellorin;

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  RemoveCurrentFolderFromDllSearch();
  CPurgeletApp app;
  return app.Run();
}
