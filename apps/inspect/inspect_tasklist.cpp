#include "apps/inspect/inspect.h"

int RunTaskListCommand(const Args&, std::FILE*, std::FILE*, std::FILE* err) {
  return UsageError(err, "purgelet-inspect tasklist: not built yet");
}
