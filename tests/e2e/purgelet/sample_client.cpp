/*
 * Lays out files, settings and registry values with direct Windows calls, starts programs, and
 * reads back what is on the disk and in the registry afterwards. The functions share no state in
 * memory; the two key paths below tie the registry writers to their readers. RecreateFolder and
 * DeleteClientKey come first when a clean start matters, since CreateClientKey adds to a key that
 * already exists. File writers go through WriteBytes, and both ways of running a program end in
 * WaitAndClose, which turns a process into one exit code. Failure shows as false, -1, an empty
 * list or an empty optional, except where a function returns nothing.
 */
#include "tests/e2e/purgelet/sample_client.h"

#include <filesystem>
#include <system_error>

#include "platform/clock.h"
#include "platform/win/win32.h"
#include "tests/support/file_time.h"

using namespace pellorin;

static_assert(REG_SZ == 1, "the header's default for AppDataPath's type");

namespace sample {

namespace {

constexpr const wchar_t* kClientKey = L"Software\\Trumvale\\Pellorin";
constexpr const wchar_t* kSessionManager = L"System\\CurrentControlSet\\Control\\Session Manager";

// Closes the key on every return path. The key stays null until an open or create call fills it
// through &key.key, so a failed open closes nothing.
struct SKeyCloser {
  HKEY key = nullptr;
  ~SKeyCloser() {
    if (key) RegCloseKey(key);
  }
};

// Its exit code, -1 when it did not end within two minutes (it is ended then).
int WaitAndClose(const PROCESS_INFORMATION& process) {
  // Preset so that a timeout gives -1: the 1 passed to TerminateProcess is not read back.
  DWORD code = static_cast<DWORD>(-1);
  if (WaitForSingleObject(process.hProcess, 120000) == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &code);
  else TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}

}  // namespace

std::int64_t UnixNow() { return SystemClock().Now(); }

void RecreateFolder(const std::wstring& path) {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
  std::filesystem::create_directories(path, ignored);
}

bool WriteBytes(const std::wstring& path, const std::string& bytes) {
  // Share mode 0 keeps others from opening the file until it is closed, and CREATE_ALWAYS empties
  // an existing one.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                  written == bytes.size();
  CloseHandle(file);
  return ok;
}

bool MakeAgedFile(const std::wstring& path, std::int64_t now, std::int64_t secondsAgo) {
  // The content must be written first, because writing would move the last write time again. With
  // now 1000000 and secondsAgo 86400 the file is stamped 913600.
  return WriteBytes(path, "sample") && SetLastWriteTime(path, now - secondsAgo);
}

// True for folders as well as files.
bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::vector<std::wstring> ListNames(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW data{};
  HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
  // A folder that cannot be listed gives the same empty list as one without entries.
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = data.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return names;
}

bool WriteSettings(const std::wstring& appFolder, const std::wstring& cleanTime, const std::wstring& cleanSpace,
                   const std::wstring& tempDir) {
  std::error_code ignored;
  std::filesystem::create_directories(appFolder + L"\\config", ignored);
  std::wstring text = L"[Ormel]\r\n";
  if (!cleanTime.empty()) text += L"CleanTime=" + cleanTime + L"\r\n";
  if (!cleanSpace.empty()) text += L"CleanSpace=" + cleanSpace + L"\r\n";
  if (!tempDir.empty()) text += L"TempDir=" + tempDir + L"\r\n";
  // UTF-16 with its byte-order mark: the profile functions then read any path exactly.
  std::string bytes = "\xFF\xFE";
  // Low byte first, to match the FF FE mark: U+0416 becomes 16 04.
  for (wchar_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return WriteBytes(appFolder + L"\\config\\preferences.ini", bytes);
}

// The tree goes first because RegDeleteKeyW refuses a key that still has subkeys. Results are
// ignored, so a key that is already gone is fine.
void DeleteClientKey() { RegDeleteTreeW(HKEY_CURRENT_USER, kClientKey), RegDeleteKeyW(HKEY_CURRENT_USER, kClientKey); }

bool CreateClientKey(const std::wstring& appDataPath, std::optional<std::uint64_t> lastCleanTime,
                     unsigned long appDataType) {
  SKeyCloser key;
  // Opens the key if it exists, and then a value not passed in keeps its earlier content.
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kClientKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key.key, nullptr) !=
      ERROR_SUCCESS) {
    return false;
  }
  if (!appDataPath.empty()) {
    // The size is in bytes and counts the closing null: a path of 4 characters is stored as 10
    // bytes.
    RegSetValueExW(key.key, L"AppDataPath", 0, appDataType, reinterpret_cast<const BYTE*>(appDataPath.c_str()),
                   static_cast<DWORD>((appDataPath.size() + 1) * sizeof(wchar_t)));
  }
  if (lastCleanTime) {
    RegSetValueExW(key.key, L"LastCleanTime", 0, REG_QWORD, reinterpret_cast<const BYTE*>(&*lastCleanTime), 8);
  }
  return true;
}

bool ClientKeyExists() {
  SKeyCloser key;
  return RegOpenKeyExW(HKEY_CURRENT_USER, kClientKey, 0, KEY_READ, &key.key) == ERROR_SUCCESS;
}

std::optional<std::uint64_t> ReadLastCleanTime() {
  SKeyCloser key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kClientKey, 0, KEY_READ, &key.key) != ERROR_SUCCESS) return std::nullopt;
  std::uint64_t value = 0;
  // On input size is the room in value, so longer data makes the query fail; a REG_DWORD is read
  // but turned away by the type check.
  DWORD type = 0, size = sizeof value;
  if (RegQueryValueExW(key.key, L"LastCleanTime", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
          ERROR_SUCCESS ||
      type != REG_QWORD || size != 8) {
    return std::nullopt;
  }
  return value;
}

std::vector<std::wstring> PendingFileOperations() {
  std::vector<std::wstring> entries;
  SKeyCloser key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_READ, &key.key) != ERROR_SUCCESS) return entries;
  DWORD type = 0, size = 0;
  // Without a buffer this call only reports the size in bytes, which the second call then needs.
  if (RegQueryValueExW(key.key, L"PendingFileRenameOperations", nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
    return entries;
  }
  std::wstring data(size / sizeof(wchar_t) + 1, L'\0');
  if (RegQueryValueExW(key.key, L"PendingFileRenameOperations", nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                       &size) != ERROR_SUCCESS) {
    return entries;
  }
  // Drops the spare character, going by the size the second call reported.
  data.resize(size / sizeof(wchar_t));
  // A multi-string: source, target, source, target ...; an empty target means delete.
  for (std::size_t start = 0; start < data.size();) {
    // Empty strings are kept, as they carry the delete mark. The list's own closing null adds one
    // more: "A", null, null, null gives "A", "", "".
    const std::size_t end = data.find(L'\0', start);
    entries.push_back(data.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
    if (end == std::wstring::npos) break;
    start = end + 1;
  }
  return entries;
}

void ClearPendingFileOperations() {
  SKeyCloser key;
  // Removes the whole value, including entries other programs queued. Where the key cannot be
  // opened for writing, nothing changes.
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_SET_VALUE, &key.key) == ERROR_SUCCESS) {
    RegDeleteValueW(key.key, L"PendingFileRenameOperations");
  }
}

std::u16string FileLink(const std::u16string& fileName) {
  // Size and hash are the same in each link, so links differ by name alone. The name goes in
  // unescaped, and a "|" in it would split the field.
  return u"ed2k://|file|" + fileName + u"|734003200|0123456789ABCDEF0123456789ABCDEF|/";
}

std::string FileLinkTaskList(const std::vector<std::u16string>& fileNames) {
  TaskGroups groups;
  for (const std::u16string& name : fileNames) {
    STaskFixture task;
    task.text1 = name;
    task.links = {FileLink(name)};
    groups[0].push_back(task);
  }
  return TaskListBytes(groups);
}

std::vector<int> RunTogether(const std::wstring& exe, int count) {
  std::vector<PROCESS_INFORMATION> started;
  std::vector<int> codes;
  for (int i = 0; i < count; ++i) {
    // Built anew for each start, because CreateProcessW may write into the command line buffer.
    std::wstring commandLine = L"\"" + exe + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
      started.push_back(process);
    } else {
      codes.push_back(-1);
    }
  }
  // Failed starts already stand at the front, so positions do not follow start order: if the
  // second of three fails, the result is -1, first, third. The two-minute limit applies to each
  // wait in turn.
  for (const PROCESS_INFORMATION& process : started) codes.push_back(WaitAndClose(process));
  return codes;
}

int RunProgram(const std::wstring& exe, const std::wstring& arguments, const std::wstring& outputFile) {
  std::wstring commandLine = L"\"" + exe + L"\"";
  // Arguments are appended as given, so the caller quotes any that contain spaces.
  if (!arguments.empty()) commandLine += L" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  HANDLE output = INVALID_HANDLE_VALUE;
  if (!outputFile.empty()) {
    // The handle must be inheritable, or the child could not write to it.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    output = CreateFileW(outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (output == INVALID_HANDLE_VALUE) return -1;
    // With this flag the child takes all three standard handles from startup, so input has to be
    // passed on too.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = output;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  }
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, output != INVALID_HANDLE_VALUE,
                                      0, nullptr, nullptr, &startup, &process);
  // A started child holds its own inherited copy, so this one can go before the wait, and before
  // the early return below.
  if (output != INVALID_HANDLE_VALUE) CloseHandle(output);
  if (!started) return -1;
  return WaitAndClose(process);
}

}  // namespace sample
