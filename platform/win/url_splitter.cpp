#include "platform/url_splitter.h"

#include "platform/win/system_library.h"
#include "platform/win/win32.h"
#include <wininet.h>

namespace pellorin {

bool SplitUrlHostName(const std::u16string& url, std::u16string* hostName) {
  // Only a link that holds a URL needs WININET, so a pass whose links hold none never loads it.
  static const auto crack = SystemFunction<decltype(InternetCrackUrlW)>(L"wininet.dll", "InternetCrackUrlW");
  if (crack == nullptr) return false;
  wchar_t scheme[32], host[256], user[128], password[128], path[2048], extra[2084];
  URL_COMPONENTSW parts{};
  parts.dwStructSize = sizeof(parts);
  parts.lpszScheme = scheme;
  parts.dwSchemeLength = 32;
  parts.lpszHostName = host;
  parts.dwHostNameLength = 256;
  parts.lpszUserName = user;
  parts.dwUserNameLength = 128;
  parts.lpszPassword = password;
  parts.dwPasswordLength = 128;
  parts.lpszUrlPath = path;
  parts.dwUrlPathLength = 2048;
  parts.lpszExtraInfo = extra;
  parts.dwExtraInfoLength = 2084;
  // Length 0: the splitter reads up to the terminating NUL.
  if (!crack(W(url), 0, 0, &parts)) return false;
  hostName->assign(U(host), parts.dwHostNameLength);
  return true;
}

}  // namespace pellorin
