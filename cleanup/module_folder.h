// Where Purgelet finds the client's settings: config\preferences.ini beside the program file.
#pragma once

#include <string>

namespace pellorin {

// The folder part of a program path, cut after its last backslash (kept); empty when the path
// has no backslash.
std::u16string FolderOfPath(const std::u16string& programPath);
// The running program's folder with its trailing backslash.
std::u16string GetModuleFolder();
// The settings file of the program whose folder is `moduleFolder`.
std::u16string SettingsPathIn(const std::u16string& moduleFolder);

}  // namespace pellorin
