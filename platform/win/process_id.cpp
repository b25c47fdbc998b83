#include "platform/process_id.h"

#include "platform/win/win32.h"

namespace pellorin {

std::uint32_t CurrentProcessId() { return GetCurrentProcessId(); }

}  // namespace pellorin
