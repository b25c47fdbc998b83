/*
 * Prints a command's usage message to `err` and returns 2.
 */
#include <cstdio>

#include "apps/inspect/inspect.h"

namespace pellorin {

int UsageError(std::FILE* err, const char* message) {
  std::fprintf(err, "%s\n", message);
  return 2;
}

}  // namespace pellorin
