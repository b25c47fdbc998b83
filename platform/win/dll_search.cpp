#include "platform/dll_search.h"

#include "platform/win/win32.h"

namespace pellorin {

void RemoveCurrentFolderFromDllSearch() {
  // An empty text, unlike null, removes the current folder instead of restoring it.
  SetDllDirectoryW(L"");
}

}  // namespace pellorin
