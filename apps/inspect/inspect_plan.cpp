#include "apps/inspect/inspect.h"

int RunPlanCommand(const Args&, std::FILE*, std::FILE*, std::FILE* err) {
  return UsageError(err, "purgelet-inspect plan: not built yet");
}
