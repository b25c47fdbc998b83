#include "outside/debugger_setting.h"

#include <algorithm>
#include <cwctype>
#include <optional>
#include <vector>

namespace {

// The registry view of the process the module is loaded into (no KEY_WOW64_* flag). On 64-bit
// Windows each architecture has its own post-mortem debugger: the system reads AeDebug from the
// 32-bit view (Wow6432Node) when a 32-bit program crashes and from the 64-bit view for a 64-bit
// one. A module loaded into a 32-bit Crashpost thus reports and sets the debugger of 32-bit
// programs, Crashpost's own kind, and keeps its saved copy in that same view, so that turning
// Dr. Watson off puts back exactly what turning it on replaced. Forcing the 64-bit view from a
// 32-bit process would tick the check box by, and change, a debugger that no crash of its own
// kind ever starts.
constexpr REGSAM kView = 0;

class CKey {
 public:
  CKey(const wchar_t* path, REGSAM access, bool create) {
    const LSTATUS s = create ? RegCreateKeyExW(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, access | kView, nullptr,
                                               &m_key, nullptr)
                             : RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, access | kView, &m_key);
    m_status = s;
    if (s != ERROR_SUCCESS) m_key = nullptr;
  }
  ~CKey() {
    if (m_key != nullptr) RegCloseKey(m_key);
  }
  CKey(const CKey&) = delete;
  CKey& operator=(const CKey&) = delete;
  HKEY get() const { return m_key; }
  LSTATUS status() const { return m_status; }

 private:
  HKEY m_key = nullptr;
  LSTATUS m_status;
};

struct SValue {
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

std::optional<SValue> ReadValue(HKEY key, const wchar_t* name) {
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
  SValue value{type, std::vector<BYTE>(size)};
  if (RegQueryValueExW(key, name, nullptr, &value.type, value.data.data(), &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  value.data.resize(size);
  return value;
}

LSTATUS WriteValue(HKEY key, const wchar_t* name, const SValue& value) {
  return RegSetValueExW(key, name, 0, value.type, value.data.data(), static_cast<DWORD>(value.data.size()));
}

SValue TextValue(const std::wstring& text) {
  const auto* bytes = reinterpret_cast<const BYTE*>(text.c_str());
  return SValue{REG_SZ, std::vector<BYTE>(bytes, bytes + (text.size() + 1) * sizeof(wchar_t))};
}

std::wstring ValueText(const SValue& value) {
  if (value.type != REG_SZ && value.type != REG_EXPAND_SZ) return {};
  std::wstring text(reinterpret_cast<const wchar_t*>(value.data.data()), value.data.size() / sizeof(wchar_t));
  return text.substr(0, text.find(L'\0'));
}

// The saved copy holds each value under its own name, or not at all when it was absent.
LSTATUS SaveValue(HKEY backup, HKEY aedebug, const wchar_t* name) {
  const std::optional<SValue> value = ReadValue(aedebug, name);
  return value ? WriteValue(backup, name, *value) : ERROR_SUCCESS;
}

LSTATUS RestoreValue(HKEY backup, HKEY aedebug, const wchar_t* name) {
  const std::optional<SValue> value = ReadValue(backup, name);
  if (value) return WriteValue(aedebug, name, *value);
  const LSTATUS s = RegDeleteValueW(aedebug, name);
  return s == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : s;
}

}  // namespace

bool IsDrWatsonCommand(const std::wstring& command) {
  std::size_t start = command.find_first_not_of(L" \t");
  if (start == std::wstring::npos) return false;
  std::wstring program;
  if (command[start] == L'"') {
    const std::size_t close = command.find(L'"', start + 1);
    program = command.substr(start + 1, close == std::wstring::npos ? std::wstring::npos : close - start - 1);
  } else {
    program = command.substr(start, command.find_first_of(L" \t", start) - start);
  }
  const std::size_t slash = program.find_last_of(L"\\/");
  if (slash != std::wstring::npos) program.erase(0, slash + 1);
  std::transform(program.begin(), program.end(), program.begin(), [](wchar_t c) { return std::towlower(c); });
  return program == L"drwtsn32" || program == L"drwtsn32.exe";
}

bool IsDrWatsonTheDefaultDebugger() {
  CKey aedebug(kAeDebugKey, KEY_QUERY_VALUE, false);
  if (aedebug.get() == nullptr) return false;
  const std::optional<SValue> debugger = ReadValue(aedebug.get(), L"Debugger");
  return debugger && IsDrWatsonCommand(ValueText(*debugger));
}

LSTATUS MakeDrWatsonTheDefaultDebugger() {
  if (IsDrWatsonTheDefaultDebugger()) return ERROR_SUCCESS;
  CKey aedebug(kAeDebugKey, KEY_QUERY_VALUE | KEY_SET_VALUE, true);
  if (aedebug.get() == nullptr) return aedebug.status();
  // A copy left from an earlier change that was never undone describes an older state.
  RegDeleteKeyExW(HKEY_LOCAL_MACHINE, kPreviousDebuggerKey, kView, 0);
  CKey backup(kPreviousDebuggerKey, KEY_QUERY_VALUE | KEY_SET_VALUE, true);
  // Without a place to keep the previous debugger, replacing it would lose it.
  if (backup.get() == nullptr) return backup.status();
  LSTATUS saved = SaveValue(backup.get(), aedebug.get(), L"Debugger");
  if (saved == ERROR_SUCCESS) saved = SaveValue(backup.get(), aedebug.get(), L"Auto");
  if (saved != ERROR_SUCCESS) return saved;
  const LSTATUS s = WriteValue(aedebug.get(), L"Debugger", TextValue(kDrWatsonCommand));
  if (s != ERROR_SUCCESS) return s;
  return WriteValue(aedebug.get(), L"Auto", TextValue(L"1"));
}

LSTATUS StopDrWatsonAsTheDefaultDebugger() {
  if (!IsDrWatsonTheDefaultDebugger()) return ERROR_SUCCESS;
  CKey aedebug(kAeDebugKey, KEY_QUERY_VALUE | KEY_SET_VALUE, false);
  if (aedebug.get() == nullptr) return aedebug.status();
  CKey backup(kPreviousDebuggerKey, KEY_QUERY_VALUE, false);
  if (backup.get() == nullptr) {
    const LSTATUS s = RegDeleteValueW(aedebug.get(), L"Debugger");
    return s == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : s;
  }
  LSTATUS s = RestoreValue(backup.get(), aedebug.get(), L"Debugger");
  if (s == ERROR_SUCCESS) s = RestoreValue(backup.get(), aedebug.get(), L"Auto");
  if (s == ERROR_SUCCESS) RegDeleteKeyExW(HKEY_LOCAL_MACHINE, kPreviousDebuggerKey, kView, 0);
  return s;
}
