#include "outside/journal.h"

#include <cstdio>

#include "outside/utf8.h"
#include "platform/win/win32.h"

std::string JournalText(std::u16string_view text) {
  std::u16string escaped;
  escaped.reserve(text.size());
  for (char16_t c : text) {
    switch (c) {
      case u'\\': escaped += u"\\\\"; continue;
      case u'\r': escaped += u"\\r"; continue;
      case u'\n': escaped += u"\\n"; continue;
      case u'\t': escaped += u"\\t"; continue;
      default: break;
    }
    if (c < 0x20 || c == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(c));
      escaped.append(hex, hex + 4);
    } else {
      escaped += c;
    }
  }
  return Utf8(escaped);
}

void WriteJournal(std::string_view module, std::string_view event, std::string_view text) {
  wchar_t path[MAX_PATH] = {};
  const DWORD n = GetEnvironmentVariableW(L"PELLORIN_MODULE_JOURNAL", path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return;
  std::string line;
  line.append(module).append(" ").append(event);
  if (!text.empty()) line.append(" ").append(text);
  line += "\n";
  // Opened and closed for every line, so the journal is whole even when the process ends
  // abruptly, and several processes may append in turn.
  HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(file);
}
