// Folders the system keeps for the user.
#pragma once

#include <optional>
#include <string>

namespace pellorin {

// The user's local application data folder (SHGetFolderPathW(CSIDL_LOCAL_APPDATA)), without a
// trailing backslash; none when the system has none. Natively $XDG_STATE_HOME, or
// $HOME/.local/state.
std::optional<std::u16string> LocalAppDataFolder();

}  // namespace pellorin
