#include "platform/module_path.h"

namespace pellorin {

std::optional<std::u16string> UsableProgramPath(std::u16string path, bool cut) {
  if (cut) return std::nullopt;
  return path;
}

std::optional<std::u16string> WholeProgramFilePath() {
  bool cut = false;
  std::u16string path = ProgramFilePath(&cut);
  return UsableProgramPath(std::move(path), cut);
}

}  // namespace pellorin
