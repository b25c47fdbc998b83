// The fault point of the stand-in modules built for the fault scenarios: with
// PELLORIN_MODULE_FAULT="<module> <call> <how>" in the environment, that call of that module
// journals "<module> fault <call> <how>" and then fails as <how> says: "access-violation" writes
// through a null pointer, "cxx-exception" throws a std::runtime_error out of the module.
#include <stdexcept>
#include <string>

#include "outside/fault_point.h"
#include "outside/journal.h"
#include "platform/win/win32.h"

namespace {

int* volatile g_nowhere = nullptr;

std::string FaultOrder() {
  char text[256] = {};
  const DWORD n = GetEnvironmentVariableA("PELLORIN_MODULE_FAULT", text, sizeof text);
  return n > 0 && n < sizeof text ? std::string(text, n) : std::string();
}

}  // namespace

void FaultPoint(const char* module, const char* call) {
  const std::string order = FaultOrder();
  const std::string prefix = std::string(module) + " " + call + " ";
  if (order.compare(0, prefix.size(), prefix) != 0) return;
  const std::string how = order.substr(prefix.size());
  WriteJournal(module, "fault", std::string(call) + " " + how);
  if (how == "access-violation") *g_nowhere = 1;
  if (how == "cxx-exception") throw std::runtime_error(std::string(call) + " failed");
}
