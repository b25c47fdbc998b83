#include "platform/code_page.h"

#include <climits>

#include "platform/win/win32.h"

namespace pellorin {

std::u16string AnsiBytesToWide(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > INT_MAX) return {};
  const int n = static_cast<int>(bytes.size());
  const int units = MultiByteToWideChar(CP_THREAD_ACP, 0, bytes.data(), n, nullptr, 0);
  if (units <= 0) return {};
  std::u16string out(static_cast<std::size_t>(units), u'\0');
  MultiByteToWideChar(CP_THREAD_ACP, 0, bytes.data(), n, W(out.data()), units);
  return out;
}

std::size_t WideToAnsiBytes(std::u16string_view text, char* dst, std::size_t capacity) {
  if (text.empty() || text.size() > INT_MAX || dst == nullptr || capacity == 0) return 0;
  const int cap = capacity > INT_MAX ? INT_MAX : static_cast<int>(capacity);
  const int written = WideCharToMultiByte(CP_THREAD_ACP, 0, W(text.data()), static_cast<int>(text.size()),
                                          dst, cap, nullptr, nullptr);
  return written > 0 ? static_cast<std::size_t>(written) : 0;
}

unsigned AnsiCodePage() {
  CPINFOEXW info{};
  if (GetCPInfoExW(CP_THREAD_ACP, 0, &info)) return info.CodePage;
  return GetACP();
}

}  // namespace pellorin
