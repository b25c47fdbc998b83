// purgelet-bare: a windowless program that does nothing, linked as Purgelet.exe is. What it
// costs to start and end is what any pass pays before its first call; time_purgelet_pass.sh
// measures Purgelet.exe's start-up against it.
#include "platform/win/win32.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return 0; }
