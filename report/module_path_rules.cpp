#include "report/module_path_rules.h"

namespace pellorin {

namespace {

bool IsDriveLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

}  // namespace

bool IsFullPath(std::u16string_view path) {
  if (path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == u':' && path[2] == u'\\') return true;
  if (path.substr(0, 2) != u"\\\\") return false;
  // Server and share must both be named: "\\server\x.dll" or "\\\share\x.dll" are not full.
  const std::size_t serverEnd = path.find(u'\\', 2);
  if (serverEnd == std::u16string_view::npos || serverEnd == 2) return false;
  const std::size_t shareEnd = path.find(u'\\', serverEnd + 1);
  return shareEnd != std::u16string_view::npos && shareEnd > serverEnd + 1;
}

}  // namespace pellorin
