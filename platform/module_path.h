// The full path of the running program file.
#pragma once

#include <string>

// GetModuleFileNameW for the program's own instance into a buffer of 260 characters; empty on
// failure. A longer path comes back cut to what the buffer holds.
std::u16string ProgramFilePath();
