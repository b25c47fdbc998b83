// Where Purgelet finds the client's settings: config\preferences.ini beside the program file.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/settings_file.h"

namespace pellorin {

// The folder part of a program path, cut after its last backslash (kept); empty when the path
// has no backslash.
std::u16string FolderOfPath(const std::u16string& programPath);
// The running program's folder with its trailing backslash; none when the system could only
// give its path cut (WholeProgramFilePath).
std::optional<std::u16string> GetModuleFolder();
// The settings file of the program whose folder is `moduleFolder`.
std::u16string SettingsPathIn(const std::u16string& moduleFolder);
// The settings file of a program in `moduleFolder`; without a folder, no file at all
// (NoSettingsFile): the defaults apply and the pass lists no folder (TempDirStateOf gives
// NoSettings), since an ancestor folder's file is not the client's word.
std::unique_ptr<ISettingsFile> OpenSettingsOfProgram(const std::optional<std::u16string>& moduleFolder);

}  // namespace pellorin
