// The full path of the running program file: the one place that asks the system for it.
#pragma once

#include <optional>
#include <string>

namespace pellorin {

// GetModuleFileNameW for the program's own instance into a buffer of 260 characters; empty on
// failure. A longer path comes back cut to what the buffer holds, and *cut (when given) says
// so: its folder would be some other folder.
std::u16string ProgramFilePath(bool* cut = nullptr);

// A program path as the system handed it back, or none when it came back cut: the folder of a
// cut path is some ancestor's, and nothing found there (settings, modules) is the program's own.
std::optional<std::u16string> UsableProgramPath(std::u16string path, bool cut);
// The running program's path, or none when the system could only give it cut (260 characters
// or more). Both programs take their folder from here.
std::optional<std::u16string> WholeProgramFilePath();

}  // namespace pellorin
