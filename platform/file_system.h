// File-system questions that more than one subsystem asks.
#pragma once

#include <cstddef>
#include <string>

namespace pellorin {

// The longest path the system's calls take: 260 characters including the terminating NUL.
inline constexpr std::size_t kMaxPathChars = 260;

// PathFileExistsW: true for an existing file or folder; false for an empty path.
bool PathExists(const std::u16string& path);

}  // namespace pellorin
