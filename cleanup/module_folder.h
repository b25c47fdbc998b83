// Where Purgelet finds the client's settings: config\preferences.ini beside the program file.
#pragma once

#include <optional>
#include <string>

namespace pellorin {

// The folder part of a program path, cut after its last backslash (kept); empty when the path
// has no backslash.
std::u16string FolderOfPath(const std::u16string& programPath);
// The folder of a program path that the system handed back `cut` or whole: none when cut,
// since the folder of a cut path is some other folder.
std::optional<std::u16string> FolderOfProgramPath(const std::u16string& programPath, bool cut);
// The running program's folder with its trailing backslash; none when the system could only
// give its path cut (260 characters or more).
std::optional<std::u16string> GetModuleFolder();
// The settings file of the program whose folder is `moduleFolder`.
std::u16string SettingsPathIn(const std::u16string& moduleFolder);

}  // namespace pellorin
