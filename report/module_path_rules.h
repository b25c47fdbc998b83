// Which paths the module loader takes. Portable, so the rule is tested natively too.
#pragma once

#include <string_view>

namespace pellorin {

// True only for a drive letter followed by ":\" or for "\\server\share\" followed by the rest.
// Every other form (empty, "x.dll", ".\x.dll", "C:x.dll", "\x.dll", forward slashes) would send
// the system along its DLL search order, where a file planted in the working folder can win.
bool IsFullPath(std::u16string_view path);

}  // namespace pellorin
