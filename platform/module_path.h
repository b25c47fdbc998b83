// The full path of the running program file: the one place that asks the system for it.
#pragma once

#include <string>

namespace pellorin {

// GetModuleFileNameW for the program's own instance into a buffer of 260 characters; empty on
// failure. A longer path comes back cut to what the buffer holds, and *cut (when given) says
// so: its folder would be some other folder.
std::u16string ProgramFilePath(bool* cut = nullptr);

}  // namespace pellorin
