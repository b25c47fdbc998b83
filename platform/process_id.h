// The running process's id.
#pragma once

#include <cstdint>

namespace pellorin {

// GetCurrentProcessId (getpid natively).
std::uint32_t CurrentProcessId();

}  // namespace pellorin
