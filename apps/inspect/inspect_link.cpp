#include "apps/inspect/inspect.h"

int RunLinkCommand(const Args&, std::FILE*, std::FILE*, std::FILE* err) {
  return UsageError(err, "purgelet-inspect link: not built yet");
}
