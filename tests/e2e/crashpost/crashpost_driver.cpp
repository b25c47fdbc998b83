/*
 * Runs Crashpost as a separate process in a folder under the temp directory and drives it with
 * window messages. Constructing a run lays out that folder from the programs named in g_paths,
 * Start creates the process, and WaitForDialog stores the dialog that typing, clicking and message
 * box answers then address, so the calls have to come in that order. What the process did is read
 * back from files in the folder and from its exit code. Dialog templates are read separately,
 * straight from a program's resources, without starting it.
 */
#include "tests/e2e/crashpost/crashpost_driver.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "outside/journal.h"

using namespace pellorin;

// Read when a run is constructed and by InstallNotepadRecorder, so it has to be filled in before
// either.
SDriverPaths g_paths;

namespace {

void WriteUtf16Ini(const std::wstring& path, const std::wstring& text) {
  // A UTF-16 file with its byte-order mark: the profile functions read it as Unicode.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  // A failure is silent here: the scenario goes on without the file.
  if (file == INVALID_HANDLE_VALUE) return;
  const std::wstring content = L"\xFEFF" + text;
  DWORD written = 0;
  WriteFile(file, content.data(), static_cast<DWORD>(content.size() * sizeof(wchar_t)), &written, nullptr);
  CloseHandle(file);
}

// Depth first, because RemoveDirectoryW takes only an empty folder. A folder that does not exist
// is no error: nothing is found and the last call simply fails.
void RemoveTree(const std::wstring& folder) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = data.cFileName;
      // Every folder lists itself and its parent; following them would recurse without end or
      // climb out of the tree.
      if (name == L"." || name == L"..") continue;
      const std::wstring path = folder + L"\\" + name;
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(path);
      } else {
        DeleteFileW(path.c_str());
      }
    } while (FindNextFileW(find, &data));
    // An open search keeps a handle on the folder, so it is closed before the folder is removed.
    FindClose(find);
  }
  RemoveDirectoryW(folder.c_str());
}

// The search handed through EnumWindows: the first three fields are the conditions, found is the
// answer. A null owner accepts a window with any owner.
struct SFindDialog {
  DWORD pid;
  const wchar_t* caption;
  HWND owner;
  HWND found;
};

// Returning TRUE asks for the next window, FALSE ends the enumeration. #32770 is the system's
// class for dialogs and message boxes alike, so the caption, and the owner where given, tell them
// apart.
BOOL CALLBACK FindDialogOfProcess(HWND hwnd, LPARAM param) {
  auto* find = reinterpret_cast<SFindDialog*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid != find->pid || ClassName(hwnd) != L"#32770" || WindowText(hwnd) != find->caption) return TRUE;
  if (find->owner != nullptr && GetWindow(hwnd, GW_OWNER) != find->owner) return TRUE;
  find->found = hwnd;
  return FALSE;
}

// Looks before it checks the time, so even a timeout of 0 gets one try. A window that exists but
// is not yet visible counts as not there, and the search starts afresh 50 ms later.
HWND WaitForWindow(DWORD pid, const wchar_t* caption, HWND owner, DWORD timeoutMs) {
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  do {
    SFindDialog find{pid, caption, owner, nullptr};
    EnumWindows(&FindDialogOfProcess, reinterpret_cast<LPARAM>(&find));
    if (find.found != nullptr && IsWindowVisible(find.found)) return find.found;
    Sleep(50);
  } while (GetTickCount64() < end);
  return nullptr;
}

}  // namespace

std::wstring WindowText(HWND hwnd) {
  wchar_t text[1024] = {};
  GetWindowTextW(hwnd, text, 1024);
  return text;
}

std::wstring ClassName(HWND hwnd) {
  wchar_t name[256] = {};
  GetClassNameW(hwnd, name, 256);
  return name;
}

std::string Utf8Of(const std::wstring& text) { return JournalText(std::u16string_view(U(text.c_str()), text.size())); }

// "/tmp/a" becomes "Z:\tmp\a". Each byte becomes one character, so the path has to be ASCII.
std::wstring WindowsPath(const char* unixPath) {
  std::wstring path = L"Z:";
  for (const char* p = unixPath; *p; ++p) path += (*p == '/') ? L'\\' : static_cast<wchar_t>(*p);
  return path;
}

// True for a folder as well as for a file.
bool FileExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A missing file and an empty one both give an empty string. The early return is needed because
// MultiByteToWideChar refuses a length of 0; after it, the first call measures and the second
// converts.
std::wstring ReadUtf8File(const std::wstring& path) {
  std::ifstream in(std::filesystem::path(path), std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string s = bytes.str();
  if (s.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n);
  return out;
}

CCrashpostRun::CCrashpostRun(const std::string& name, const SAppFolder& folder) : m_fault(folder.fault) {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  m_folder = std::wstring(temp) + L"crashpost-e2e\\" + std::wstring(name.begin(), name.end());
  // CreateDirectoryW makes one level at a time, so the common parent comes first; it may exist
  // already. Clearing the run's own folder then keeps an earlier run's journal out of this one,
  // which also means that two live runs must not share a name.
  CreateDirectoryW((std::wstring(temp) + L"crashpost-e2e").c_str(), nullptr);
  RemoveTree(m_folder);
  CreateDirectoryW(m_folder.c_str(), nullptr);
  CopyFileW(g_paths.crashpost.c_str(), (m_folder + L"\\Crashpost.exe").c_str(), FALSE);
  const bool faulty = !folder.fault.empty();
  // The other architecture takes precedence over a fault: with both set, the plain modules of the
  // other architecture are copied. Whichever build is chosen, it lands under the same file name.
  const std::wstring& harrowick = folder.otherArchitecture ? g_paths.otherHarrowick
                                  : faulty                 ? g_paths.faultyHarrowick
                                                           : g_paths.harrowick;
  const std::wstring& quenlop = folder.otherArchitecture ? g_paths.otherQuenlop
                                : faulty                 ? g_paths.faultyQuenlop
                                                         : g_paths.quenlop;
  if (folder.supportModule) CopyFileW(harrowick.c_str(), (m_folder + L"\\Harrowick.dll").c_str(), FALSE);
  if (folder.configModule) CopyFileW(quenlop.c_str(), (m_folder + L"\\Quenlop.dll").c_str(), FALSE);
  // An empty recv still writes the file, with "recv=" and no value; only an absent one leaves the
  // file out.
  if (folder.recv) WriteUtf16Ini(m_folder + L"\\Quenlop.ini", L"[info]\r\nrecv=" + *folder.recv + L"\r\n");
  CreateDirectoryW(WorkingFolder().c_str(), nullptr);
}

// m_process is all zero until Start succeeds, so a run that never started has nothing to release.
// The folder stays on disk until the next run of that name.
CCrashpostRun::~CCrashpostRun() {
  if (m_process.hProcess != nullptr) {
    if (IsRunning()) TerminateProcess(m_process.hProcess, 99);
    CloseHandle(m_process.hProcess);
    CloseHandle(m_process.hThread);
  }
}

bool CCrashpostRun::Start(const std::wstring& arguments) {
  // Set in the driver's own environment, which the new process inherits. Passing null for the
  // fault deletes the variable, so a fault from an earlier run does not carry over.
  SetEnvironmentVariableW(L"PELLORIN_MODULE_JOURNAL", (m_folder + L"\\journal.txt").c_str());
  SetEnvironmentVariableW(L"PELLORIN_NOTEPAD_RECORD", NotepadRecord().c_str());
  SetEnvironmentVariableA("PELLORIN_MODULE_FAULT", m_fault.empty() ? nullptr : m_fault.c_str());
  // Not const, because CreateProcessW may write into the command line it is given. The argument x
  // gives "...\Crashpost.exe" x with a blank added; one that starts with a tab is appended as it
  // is.
  std::wstring commandLine = L"\"" + m_folder + L"\\Crashpost.exe\"";
  if (!arguments.empty()) commandLine += (arguments.front() <= L' ' ? L"" : L" ") + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // The working folder is not the program's: the modules must be found by the program's path.
  return CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, WorkingFolder().c_str(),
                        &startup, &m_process) != FALSE;
}

// The result is kept even when it is null, and the control methods work on whatever is kept.
HWND CCrashpostRun::WaitForDialog(DWORD timeoutMs) {
  m_dialog = WaitForWindow(m_process.dwProcessId, L"错误报告", nullptr, timeoutMs);
  return m_dialog;
}

bool CCrashpostRun::WaitForExit(DWORD timeoutMs) {
  return m_process.hProcess != nullptr && WaitForSingleObject(m_process.hProcess, timeoutMs) == WAIT_OBJECT_0;
}

bool CCrashpostRun::IsRunning() const {
  return m_process.hProcess != nullptr && WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT;
}

// STILL_ACTIVE stands for a process that still runs and for one that never started, so wait for
// the exit first.
DWORD CCrashpostRun::ExitCode() const {
  DWORD code = STILL_ACTIVE;
  if (m_process.hProcess != nullptr) GetExitCodeProcess(m_process.hProcess, &code);
  return code;
}

// TerminateProcess only requests the end; the wait makes sure the process is gone on return, for
// up to 20 seconds.
void CCrashpostRun::Kill() {
  if (m_process.hProcess == nullptr) return;
  TerminateProcess(m_process.hProcess, 99);
  WaitForSingleObject(m_process.hProcess, 20000);
}

// "a\r\nb" sends a, presses Return once and sends b. A "\n" without "\r" types nothing.
void CCrashpostRun::Type(int id, const std::wstring& text) {
  HWND control = Control(id);
  for (wchar_t c : text) {
    if (c == L'\n') continue;  // "\r\n" in a scenario is one Return key
    if (c != L'\r') {
      SendMessageW(control, WM_CHAR, c, 1);
      continue;
    }
    // The length before the key is what the wait compares with. If the dialog takes Return for a
    // button instead, the length stays the same and the wait ends after 200 rounds of 25 ms, about
    // 5 seconds, or when the process ends.
    const LRESULT before = SendMessageW(control, WM_GETTEXTLENGTH, 0, 0);
    PressKey(id, VK_RETURN);
    // The key becomes a character only in the dialog's loop: wait for the line break to land.
    for (int i = 0; i < 200 && SendMessageW(control, WM_GETTEXTLENGTH, 0, 0) == before && IsRunning(); ++i) Sleep(25);
  }
}

void CCrashpostRun::PressKey(int id, UINT virtualKey) {
  HWND control = Control(id);
  // The scan code belongs in bits 16 to 23 and the low 1 is the repeat count; the key-up adds bits
  // 30 and 31, for a key that was down and is now released.
  const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC)) << 16;
  PostMessageW(control, WM_KEYDOWN, virtualKey, scan | 1);
  PostMessageW(control, WM_KEYUP, virtualKey, scan | 1 | (1LL << 30) | (1LL << 31));
}

// The 10 second limit keeps a hung Crashpost from hanging the driver; whether it was reached is
// not reported.
void CCrashpostRun::Click(int id) {
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(Control(id), BM_CLICK, 0, 0, SMTO_NORMAL, 10000, &ignored);
}

// AnswerMessageBox is the natural next call when the click opens a box.
void CCrashpostRun::PostClick(int id) { PostMessageW(Control(id), BM_CLICK, 0, 0); }

void CCrashpostRun::Command(int id) {
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(m_dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Control(id)),
                      SMTO_NORMAL, 10000, &ignored);
}

// Posted, so it returns before the dialog has reacted and does not block on a message box the
// closing may open.
void CCrashpostRun::CloseBox() { PostMessageW(m_dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }

std::optional<std::wstring> CCrashpostRun::AnswerMessageBox(int answer, DWORD timeoutMs) {
  HWND box = WaitForWindow(m_process.dwProcessId, L"提示", m_dialog, timeoutMs);
  if (box == nullptr) return std::nullopt;
  std::wstring text;
  // An icon is a Static too, but without text, so only one with text counts.
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if (ClassName(child) == L"Static" && !WindowText(child).empty()) text = WindowText(child);
  }
  // A box with other buttons returns this marker and stays open, unanswered.
  if (GetDlgItem(box, IDYES) == nullptr || GetDlgItem(box, IDNO) == nullptr || GetDlgItem(box, IDOK) != nullptr) {
    return L"<not a Yes/No box>";
  }
  // Sent: it returns once the box has taken the answer; the box then ends its own loop, and the
  // dialog's handler goes on before the dialog handles anything else.
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(GetDlgItem(box, answer), BM_CLICK, 0, 0, SMTO_NORMAL, 10000, &ignored);
  for (int i = 0; i < 200 && IsWindow(box); ++i) Sleep(25);
  // WM_NULL does nothing in itself; its reply shows that the dialog's thread is taking messages
  // again.
  SendMessageTimeoutW(m_dialog, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored);
  return text;
}

bool InstallNotepadRecorder() {
  wchar_t system[MAX_PATH] = {};
  GetSystemDirectoryW(system, MAX_PATH);
  return CopyFileW(g_paths.notepadRecorder.c_str(), (std::wstring(system) + L"\\notepad.exe").c_str(), FALSE) != FALSE;
}

// Reads the whole file anew on each call. No file yet means no lines, and a last line still being
// written can come back cut short.
std::vector<std::string> CCrashpostRun::Journal() const {
  std::ifstream in(std::filesystem::path(m_folder + L"\\journal.txt"), std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Compares whole lines, so a partly written one does not match until a later round. A line
// journalled before the call counts at once.
bool CCrashpostRun::WaitForJournalLine(const std::string& line, DWORD timeoutMs) const {
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  do {
    for (const std::string& l : Journal()) {
      if (l == line) return true;
    }
    Sleep(50);
  } while (GetTickCount64() < end);
  return false;
}

namespace {

// A reader over an extended dialog template: WORD-aligned strings or ordinals, DWORD-aligned
// items. Any read past the end marks it failed.
class CTemplateReader {
 public:
  CTemplateReader(const BYTE* data, std::size_t size) : m_data(data), m_size(size) {}
  template <class T>
  T Read() {
    // A failed read gives zero, which also ends the string loop below. The copy goes through
    // memcpy because strings leave later fields at any even offset.
    T value{};
    if (m_failed || m_pos + sizeof(T) > m_size) {
      m_failed = true;
      return value;
    }
    std::memcpy(&value, m_data + m_pos, sizeof(T));
    m_pos += sizeof(T);
    return value;
  }
  // A string or, after 0xFFFF, an ordinal: skipped.
  void SkipNameOrOrdinal() {
    if (Read<WORD>() == 0xFFFF) {
      Read<WORD>();
      return;
    }
    // The word was the string's first character or its end, so it is read again: an empty string
    // is a single 0 word.
    m_pos -= sizeof(WORD);
    while (!m_failed && Read<WORD>() != 0) {
    }
  }
  // Not checked here; the next Read or Failed notices a position past the end.
  void Skip(std::size_t bytes) { m_pos += bytes; }
  // Counted from the start of the template: 6 becomes 8, and 8 stays 8.
  void AlignToDword() { m_pos = (m_pos + 3) & ~std::size_t{3}; }
  bool Failed() const { return m_failed || m_pos > m_size; }

 private:
  const BYTE* m_data;
  std::size_t m_size;
  std::size_t m_pos = 0;
  bool m_failed = false;
};

}  // namespace

std::optional<SCompiledTemplate> ReadCompiledTemplate(const std::wstring& program, WORD templateId, LANGID language) {
  // Mapped as data, so none of the program's code runs.
  HMODULE module = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (module == nullptr) return std::nullopt;
  std::optional<SCompiledTemplate> result;
  HRSRC found = FindResourceExW(module, RT_DIALOG, MAKEINTRESOURCEW(templateId), language);
  HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
  const auto* data = loaded != nullptr ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
  if (data != nullptr) {
    CTemplateReader in(data, SizeofResource(module, found));
    SCompiledTemplate compiled;
    const WORD version = in.Read<WORD>();
    const WORD signature = in.Read<WORD>();
    in.Read<DWORD>();  // help id
    compiled.exStyle = in.Read<DWORD>();
    compiled.style = in.Read<DWORD>();
    const WORD items = in.Read<WORD>();
    in.Skip(4 * sizeof(short));  // x, y, cx, cy
    in.SkipNameOrOrdinal();      // menu
    in.SkipNameOrOrdinal();      // class
    in.SkipNameOrOrdinal();      // caption
    // The font fields are present only with this style; skipping them without it would shift all
    // the items.
    if (compiled.style & DS_SETFONT) {
      in.Skip(sizeof(WORD) + sizeof(WORD) + 2 * sizeof(BYTE));  // point size, weight, italic, charset
      in.SkipNameOrOrdinal();                                   // typeface
    }
    // Failed stops the loop early when the item count promises more than the data holds.
    for (WORD i = 0; i < items && !in.Failed(); ++i) {
      in.AlignToDword();
      in.Read<DWORD>();  // help id
      in.Read<DWORD>();  // extended style
      compiled.controlStyles.push_back(in.Read<DWORD>());
      in.Skip(4 * sizeof(short) + sizeof(DWORD));  // x, y, cx, cy, id
      in.SkipNameOrOrdinal();                      // class
      in.SkipNameOrOrdinal();                      // text
      in.Skip(in.Read<WORD>());                    // creation data
    }
    // Version 1 with signature 0xFFFF marks an extended template. Any other layout has been
    // misread above, so its values are dropped and the result stays empty.
    if (version == 1 && signature == 0xFFFF && !in.Failed()) result = compiled;
  }
  // The data lies in the mapped module, so it is released only after the styles have been copied
  // out.
  FreeLibrary(module);
  return result;
}
