#include "platform/ipv4_parser.h"

#include "platform/win/system_library.h"
#include "platform/win/win32.h"
// Lean <windows.h> leaves out the sockets header, so this order is safe.
#include <winsock2.h>

namespace pellorin {

// inet_addr is a pure text conversion: it needs no WSAStartup.
std::uint32_t ParseIPv4(const char* text) {
  if (text == nullptr) return kIPv4None;
  // Only a link that names a host by its address needs WS2_32.
  static const auto parse = SystemFunction<decltype(inet_addr)>(L"ws2_32.dll", "inet_addr");
  if (parse == nullptr) return kIPv4None;
  return static_cast<std::uint32_t>(parse(text));
}

}  // namespace pellorin
