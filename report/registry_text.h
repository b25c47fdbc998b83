// Text values of the client's registry key, read the careful way.
#pragma once

#include "platform/win32.h"

inline constexpr const wchar_t* kClientKey = L"Software\\Trumvale\\Pellorin";

// Fills `buffer` (capacity characters) with the REG_SZ or REG_EXPAND_SZ text of `name` (taken as
// stored, not expanded), or leaves it empty when the value is missing, of another type, too
// large, of odd size or not NUL-terminated.
void ReadRegistryText(HKEY key, const wchar_t* name, wchar_t* buffer, DWORD capacity);
