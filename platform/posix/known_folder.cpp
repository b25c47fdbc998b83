#include "platform/known_folder.h"

#include <cstdlib>
#include <string>

#include "platform/posix/native_text.h"

namespace pellorin {

std::optional<std::u16string> LocalAppDataFolder() {
  std::string folder;
  if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && state[0] == '/') {
    folder = state;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
    folder = std::string(home) + "/.local/state";
  } else {
    return std::nullopt;
  }
  return FromHostPath(folder);
}

}  // namespace pellorin
