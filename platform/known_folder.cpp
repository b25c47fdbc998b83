#include "platform/known_folder.h"

namespace pellorin {

std::optional<std::u16string> PellorinLocalDataFolder() {
  const std::optional<std::u16string> local = LocalAppDataFolder();
  if (!local) return std::nullopt;
  return *local + u"\\Trumvale\\Pellorin";
}

}  // namespace pellorin
