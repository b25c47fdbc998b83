#include <unistd.h>

#include "platform/module_path.h"
#include "platform/posix/native_text.h"

namespace pellorin {

std::u16string ProgramFilePath(bool* cut) {
  char buffer[4096];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (cut != nullptr) *cut = length >= static_cast<ssize_t>(sizeof buffer - 1);
  if (length <= 0) return {};
  return FromHostPath(std::string_view(buffer, static_cast<std::size_t>(length)));
}

}  // namespace pellorin
