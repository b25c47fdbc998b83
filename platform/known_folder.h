// Folders the system keeps for the user.
#pragma once

#include <optional>
#include <string>

namespace pellorin {

// The user's local application data folder, without a trailing backslash; none when the system
// has none. On Windows the LOCALAPPDATA variable the system sets at logon, when it is an
// absolute path to a folder that is there, and otherwise SHGetFolderPathW(CSIDL_LOCAL_APPDATA).
// Natively $XDG_STATE_HOME, or $HOME/.local/state.
std::optional<std::u16string> LocalAppDataFolder();

// Trumvale\Pellorin in the user's local application data folder: the product's own folder there,
// where Purgelet keeps its journal and Crashpost a report it cannot keep beside the client's
// error log. None when the system has no local application data folder; the folder may not be
// there yet.
std::optional<std::u16string> PellorinLocalDataFolder();

}  // namespace pellorin
