// File-system questions that more than one subsystem asks.
#pragma once

#include <string>

// PathFileExistsW: true for an existing file or folder; false for an empty path.
bool PathExists(const std::u16string& path);
