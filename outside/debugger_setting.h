// The system's post-mortem debugger (HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug,
// values Debugger and Auto) and whether Dr. Watson is it.
//
// Dr. Watson counts as the default debugger when the program that the Debugger command starts
// (its first word, quoted or not) is drwtsn32 or drwtsn32.exe, in any letter case. Making it
// the default first saves the Debugger and Auto values as they were (or that they were absent)
// under HKLM\Software\Trumvale\Harrowick\PreviousDebugger; turning it off puts them back and
// removes the saved copy. Turning it on twice keeps the first saved copy, so the debugger from
// before Dr. Watson is never lost. Without a saved copy, turning it off removes the Debugger
// value, so that no Dr. Watson command stays behind. Both keys are read and written in the
// registry view of the loading process's own architecture (Wow6432Node for a 32-bit one on
// 64-bit Windows).
#pragma once

#include <string>

#include "platform/win/win32.h"

inline constexpr const wchar_t* kAeDebugKey = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug";
inline constexpr const wchar_t* kPreviousDebuggerKey = L"Software\\Trumvale\\Harrowick\\PreviousDebugger";
inline constexpr const wchar_t* kDrWatsonCommand = L"drwtsn32 -p %ld -e %ld -g";

bool IsDrWatsonCommand(const std::wstring& command);
bool IsDrWatsonTheDefaultDebugger();
// The registry's status of the change; ERROR_SUCCESS also when there was nothing to change.
LSTATUS MakeDrWatsonTheDefaultDebugger();
LSTATUS StopDrWatsonAsTheDefaultDebugger();
