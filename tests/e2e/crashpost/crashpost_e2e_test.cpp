// Crashpost end to end: the real program under Wine and Xvfb, one scenario per row, checked
// through its windows and through the journal of the stand-in modules.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "outside/recipient_encoder.h"
#include "report/crashpost_resource.h"
#include "report/recipient_rules.h"
#include "tests/e2e/crashpost/crashpost_driver.h"

using namespace pellorin;

namespace {

using Lines = std::vector<std::string>;

const std::wstring kWarning = L"如果不用Dr.Watson作为默认的调试器,当软件崩溃时,无法获取错误日志,是否继续";
const std::wstring kDefaultBody = L"Tesvani错误内容:用户未填写";
const std::wstring kSlowSubject = L"Download Speed Slow Report";
const std::wstring kErrorSubject = L"Pellorin Error Report";
// The post-mortem debugger of the driver's own registry view, which is Crashpost's: both come
// from one build, and the support module works in the view of the program that loads it (on
// 64-bit Windows a 32-bit program's AeDebug is the one under Wow6432Node).
const wchar_t* kAeDebug = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug";
// The view of the other architecture, which the module must leave alone.
constexpr REGSAM kOtherView = sizeof(void*) == 8 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;
const wchar_t* kDrWatson = L"drwtsn32 -p %ld -e %ld -g";
const wchar_t* kWineDebugger = L"winedbg --auto %ld %ld";

std::wstring DefaultAddress() { return W(kDefaultSupportAddress); }

Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Lines SupportLoaded() {
  return {"harrowick load", "harrowick create", "harrowick IModuleObject.Initialize",
          "harrowick IModuleObject.QueryInterface IReportMail"};
}

Lines RecipientFromConfig(const std::wstring& recv, const std::wstring& recipient) {
  return {"quenlop load",
          "quenlop create",
          "quenlop IModuleObject.Initialize",
          "quenlop IModuleObject.QueryInterface IConfigReader",
          "quenlop IConfigReader.GetValue info recv " + Utf8Of(recv),
          "harrowick IReportMail.SetRecipient " + Utf8Of(recipient),
          // The configuration module's objects go before the module does.
          "quenlop IConfigReader.Release 0",
          "quenlop IModuleObject.Release 0",
          "quenlop unload live-objects=0"};
}

Lines DebuggerState(int state) { return {"harrowick IReportMail.GetDebuggerDefault " + std::to_string(state)}; }

Lines Opening(const std::wstring& recv = L"", const std::wstring& recipient = DefaultAddress()) {
  return SupportLoaded() + RecipientFromConfig(recv, recipient) + DebuggerState(0);
}

// Subject and body handed over; what Send then does is the row's own.
Lines HandedOver(const std::wstring& subject, const std::wstring& body) {
  return {"harrowick IReportMail.SetSubject " + Utf8Of(subject), "harrowick IReportMail.SetBody " + Utf8Of(body)};
}

Lines Sent(const std::wstring& subject, const std::wstring& body) {
  return HandedOver(subject, body) + Lines{"harrowick IReportMail.Send 1 outbox\\report-*"};
}

// Interfaces first, then the module: nothing of the module is used after it is gone.
Lines Closing() {
  return {"harrowick IReportMail.Release 0", "harrowick IModuleObject.Release 0", "harrowick unload live-objects=0"};
}

bool LineMatches(const std::string& actual, const std::string& expected) {
  if (!expected.empty() && expected.back() == '*') return actual.rfind(expected.substr(0, expected.size() - 1), 0) == 0;
  return actual == expected;
}

std::string Joined(const Lines& lines) {
  std::string s;
  for (const auto& l : lines) s += "  " + l + "\n";
  return s;
}

void ExpectJournal(const Lines& actual, const Lines& expected) {
  bool same = actual.size() == expected.size();
  for (std::size_t i = 0; same && i < actual.size(); ++i) same = LineMatches(actual[i], expected[i]);
  EXPECT_TRUE(same) << "journal:\n" << Joined(actual) << "expected:\n" << Joined(expected);
}

// --- registry --------------------------------------------------------------------------------

struct SKeyCloser {
  void operator()(HKEY key) const { RegCloseKey(key); }
};
using ScopedKey = std::unique_ptr<std::remove_pointer_t<HKEY>, SKeyCloser>;

// view: 0 for the driver's own registry view, or KEY_WOW64_32KEY / KEY_WOW64_64KEY.
void SetText(HKEY root, const wchar_t* key, const wchar_t* name, const std::wstring& value, REGSAM view = 0) {
  HKEY raw = nullptr;
  if (RegCreateKeyExW(root, key, 0, nullptr, 0, KEY_SET_VALUE | view, nullptr, &raw, nullptr) != ERROR_SUCCESS) return;
  const ScopedKey opened(raw);
  RegSetValueExW(opened.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

std::wstring GetText(HKEY root, const wchar_t* key, const wchar_t* name, REGSAM view = 0) {
  HKEY raw = nullptr;
  if (RegOpenKeyExW(root, key, 0, KEY_QUERY_VALUE | view, &raw) != ERROR_SUCCESS) return L"<absent>";
  const ScopedKey opened(raw);
  wchar_t value[512] = {};
  DWORD size = sizeof value;
  if (RegGetValueW(opened.get(), nullptr, name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) return L"<absent>";
  return value;
}

// Whether the registry has a view of the other architecture: always for a 64-bit driver, and
// for a 32-bit one only on 64-bit Windows (a WoW64 Wine prefix).
bool HasOtherView() {
  BOOL wow64 = FALSE;
  return sizeof(void*) == 8 || (IsWow64Process(GetCurrentProcess(), &wow64) && wow64);
}

// Wine's debugger (Debugger in both views, Auto in the own one), and no saved copy of an
// earlier one.
void SetWineDebugger() {
  SetText(HKEY_LOCAL_MACHINE, kAeDebug, L"Debugger", kWineDebugger);
  SetText(HKEY_LOCAL_MACHINE, kAeDebug, L"Auto", L"1");
  if (HasOtherView()) SetText(HKEY_LOCAL_MACHINE, kAeDebug, L"Debugger", kWineDebugger, kOtherView);
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\Trumvale\\Harrowick");
}

void SetClientKey(const std::wstring& appDataPath) {
  RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Trumvale\\Pellorin");
  SetText(HKEY_CURRENT_USER, L"Software\\Trumvale\\Pellorin", L"AppDataPath", appDataPath);
}

// --- checks on the dialog --------------------------------------------------------------------

struct SControlRow {
  int id;
  const wchar_t* className;
  std::wstring text;
  int x, y, w, h;
  bool visible;
  bool tabStop;
  DWORD styleBits;  // kind-specific style bits that must be set
  // The whole style word in the program's resources: the defaults of the Microsoft resource
  // compiler's statement for this control, with the styles the script names added or removed.
  DWORD compiledStyle;
};

// WS_CHILD and WS_VISIBLE, with which the resource compiler starts every control.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// Minimises (SW_MINIMIZE) or restores another process's window and waits for the new state.
// Under Wine, on a busy machine, such a request now and then comes to nothing (measured: about
// one in fifteen, never seen again within five seconds), so it is asked again every half second.
bool ShowAndWait(HWND window, int command) {
  const bool iconic = command == SW_MINIMIZE;
  for (int i = 0; i < 200; ++i) {
    if (i % 20 == 0) ShowWindow(window, command);
    Sleep(25);
    if ((IsIconic(window) != FALSE) == iconic) return true;
  }
  return false;
}

void ExpectTemplateLayout(CCrashpostRun& run) {
  HWND dialog = run.Dialog();
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE));
  const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE));
  EXPECT_EQ(style & (WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE), DWORD{WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE});
  EXPECT_TRUE(exStyle & WS_EX_APPWINDOW);
  EXPECT_EQ(GetMenu(dialog), nullptr);
  EXPECT_EQ(LOWORD(SendMessageW(dialog, DM_GETDEFID, 0, 0)), IDOK);

  const DWORD edit = kChild | ES_LEFT | WS_BORDER | WS_TABSTOP;
  const std::vector<SControlRow> rows = {
      {IDOK, L"Button", L"发送", 156, 126, 31, 13, true, true, BS_DEFPUSHBUTTON, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP},
      {IDCANCEL, L"Button", L"取消", 192, 126, 31, 13, true, true, 0, kChild | BS_PUSHBUTTON | WS_TABSTOP},
      {0xFFFF, L"Static", L"填写问题描述:", 10, 35, 47, 8, true, false, 0, kChild | SS_LEFT | WS_GROUP},
      {IDC_CHECK_DEBUGGER, L"Button", L" 将Dr.watson作为默认的程序调试器", 2, 132, 44, 10, false, true, BS_AUTOCHECKBOX,
       WS_CHILD | BS_AUTOCHECKBOX | WS_TABSTOP},
      {IDC_STATIC_APOLOGY, L"Static",
       L"程序遇到问题，我们对此引起的不便表示抱歉。我们已经产生了一个关于此错误的报告,我们希望您选择发送此报告给我们以帮助改善Pellorin的质量。",
       9, 6, 217, 29, true, false, 0, kChild | SS_LEFT | WS_GROUP},
      {IDC_CHECK_PROGRAM_INFO, L"Button", L" 程序信息", 4, 132, 38, 10, false, true, BS_AUTOCHECKBOX,
       WS_CHILD | BS_AUTOCHECKBOX | WS_TABSTOP},
      // Hidden labels keep the WS_GROUP of their statement.
      {0xFFFF, L"Static", L"附件:", 7, 100, 18, 9, false, false, 0, WS_CHILD | SS_LEFT | WS_GROUP},
      {IDC_EDIT_SUBJECT, L"Edit", L"", 1, 114, 31, 12, false, true, WS_BORDER | ES_AUTOHSCROLL,
       (edit & ~WS_VISIBLE) | ES_AUTOHSCROLL},
      {0xFFFF, L"Static", L"标题:", 5, 86, 18, 8, false, false, 0, WS_CHILD | SS_LEFT | WS_GROUP},
      {IDC_EDIT_DESCRIPTION, L"Edit", L"", 10, 46, 213, 76, true, true,
       WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_HSCROLL,
       edit | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_HSCROLL},
      {IDC_BUTTON_ERROR_LOG, L"Button", L"错误日志", 14, 126, 31, 13, true, true, 0,
       WS_CHILD | BS_PUSHBUTTON | WS_TABSTOP},
  };
  const auto compiled =
      ReadCompiledTemplate(g_paths.crashpost, IDD_CRASHPOST_DIALOG, MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED));
  ASSERT_TRUE(compiled.has_value()) << "no readable template 102 in the program";
  EXPECT_EQ(compiled->style, DWORD{DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU});
  EXPECT_EQ(compiled->exStyle, DWORD{WS_EX_APPWINDOW});
  ASSERT_EQ(compiled->controlStyles.size(), rows.size());
  for (std::size_t c = 0; c < rows.size(); ++c) {
    EXPECT_EQ(compiled->controlStyles[c], rows[c].compiledStyle) << "compiled style of control " << c;
  }

  RECT client{};
  GetClientRect(dialog, &client);
  // Dialog units to pixels by the dialog's own scale: it is 234 x 142 units.
  auto px = [](int units, LONG whole, int wholeUnits) { return MulDiv(units, whole, wholeUnits); };
  std::size_t i = 0;
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT), ++i) {
    ASSERT_LT(i, rows.size()) << "more controls than the template has";
    const SControlRow& row = rows[i];
    SCOPED_TRACE(testing::Message() << "control " << i << " id " << row.id);
    EXPECT_EQ(GetDlgCtrlID(child) & 0xFFFF, row.id);
    EXPECT_EQ(ClassName(child), row.className);
    EXPECT_EQ(WindowText(child), row.text);
    EXPECT_EQ(IsWindowVisible(child) != FALSE, row.visible);
    DWORD childStyle = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
    EXPECT_EQ((childStyle & WS_TABSTOP) != 0, row.tabStop);
    // An edit control trades its WS_BORDER for a sunken client edge when it is created.
    if (GetWindowLongPtrW(child, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) childStyle |= WS_BORDER;
    if (row.styleBits == BS_DEFPUSHBUTTON || row.styleBits == BS_AUTOCHECKBOX) {
      EXPECT_EQ(childStyle & BS_TYPEMASK, row.styleBits);
    } else {
      EXPECT_EQ(childStyle & row.styleBits, row.styleBits);
    }
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_NEAR(r.left, px(row.x, client.right, 234), 1);
    EXPECT_NEAR(r.top, px(row.y, client.bottom, 142), 1);
    EXPECT_NEAR(r.right - r.left, px(row.w, client.right, 234), 1);
    EXPECT_NEAR(r.bottom - r.top, px(row.h, client.bottom, 142), 1);
  }
  EXPECT_EQ(i, rows.size());

  EXPECT_EQ(SendMessageW(run.Control(IDC_CHECK_PROGRAM_INFO), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageW(run.Control(IDC_CHECK_DEBUGGER), BM_GETCHECK, 0, 0), BST_UNCHECKED);

  GUITHREADINFO gui{};
  gui.cbSize = sizeof gui;
  GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &gui);
  EXPECT_EQ(gui.hwndFocus, run.Control(IDOK)) << "the first tab stop has the focus";

  // Wine answers WM_GETICON and WM_QUERYDRAGICON only inside the dialog's own process, so the
  // icon is seen here only through painting: minimised, the dialog draws it; restored, it goes
  // on as before.
  EXPECT_TRUE(ShowAndWait(dialog, SW_MINIMIZE));
  RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_TRUE(ShowAndWait(dialog, SW_RESTORE));
}

std::string Base64Decode(const std::string& text) {
  std::string out;
  unsigned buffer = 0;
  int bits = 0;
  for (char c : text) {
    int v;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
    else if (c >= '0' && c <= '9') v = c - '0' + 52;
    else if (c == '+') v = 62;
    else if (c == '/') v = 63;
    else continue;
    buffer = (buffer << 6) | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((buffer >> bits) & 0xFF);
    }
  }
  return out;
}

std::string Utf8Raw(const std::wstring& text) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

// The one message in the outbox, as headers and decoded body.
void ExpectOutboxMessage(CCrashpostRun& run, const std::string& to, const std::string& subjectHeader,
                         const std::wstring& body) {
  WIN32_FIND_DATAW data;
  const std::wstring outbox = run.Folder() + L"\\outbox";
  HANDLE find = FindFirstFileW((outbox + L"\\*.eml").c_str(), &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE) << "no message in the outbox";
  const std::wstring name = data.cFileName;
  EXPECT_FALSE(FindNextFileW(find, &data)) << "more than one message";
  FindClose(find);
  const std::string message = Utf8Raw(ReadUtf8File(outbox + L"\\" + name));
  const std::size_t split = message.find("\r\n\r\n");
  ASSERT_NE(split, std::string::npos);
  const std::string headers = message.substr(0, split + 2);
  if (to.empty()) {
    EXPECT_EQ(headers.find("\r\nTo:"), std::string::npos) << headers;
  } else {
    EXPECT_NE(headers.find("\r\nTo: " + to + "\r\n"), std::string::npos) << headers;
  }
  EXPECT_NE(headers.find("\r\nSubject: " + subjectHeader + "\r\n"), std::string::npos) << headers;
  EXPECT_NE(headers.find("Content-Type: text/plain; charset=UTF-8\r\n"), std::string::npos);
  EXPECT_EQ(Base64Decode(message.substr(split + 4)), Utf8Raw(body));
}

bool WaitForFile(const std::wstring& path, DWORD timeoutMs) {
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  while (!FileExists(path)) {
    if (GetTickCount64() > end) return false;
    Sleep(50);
  }
  return true;
}

std::wstring EditText(HWND edit) {
  wchar_t text[1024] = {};
  SendMessageW(edit, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
  return text;
}

std::wstring ReadUtf16File(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  wchar_t buffer[2048] = {};
  DWORD read = 0;
  ReadFile(file, buffer, sizeof buffer - sizeof(wchar_t), &read, nullptr);
  CloseHandle(file);
  return buffer;
}

// --- modules that fail -----------------------------------------------------------------------

// The client's data folder of a run, which the client's key names: the error log's folder, where
// a report the support module failed to take is kept.
std::wstring DataFolder(const CCrashpostRun& run) { return run.Folder() + L"\\My Data"; }

void SetUpDataFolder(CCrashpostRun& run) {
  CreateDirectoryW(DataFolder(run).c_str(), nullptr);
  SetClientKey(DataFolder(run));
}

// The reports kept in a folder, by name.
std::vector<std::wstring> KeptReports(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((folder + L"\\Pellorin-unsent-report-*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  do names.push_back(data.cFileName);
  while (FindNextFileW(find, &data));
  FindClose(find);
  return names;
}

// The product's own local folder, where a report goes that AppDataPath cannot take.
std::wstring LocalDataFolder() {
  wchar_t local[MAX_PATH] = {};
  GetEnvironmentVariableW(L"LOCALAPPDATA", local, MAX_PATH);
  return std::wstring(local) + L"\\Trumvale\\Pellorin";
}

// The one report kept in the folder, and nothing beside it (no temporary file): its subject
// and body as they were to be handed over. It is removed once checked.
void ExpectUnsentReportIn(const std::wstring& folder, const std::wstring& subject, const std::wstring& body) {
  const std::vector<std::wstring> names = KeptReports(folder);
  ASSERT_EQ(names.size(), 1u) << "not one report kept in " << Utf8Of(folder);
  EXPECT_EQ(names[0].substr(names[0].size() - 4), L".txt");
  EXPECT_EQ(ReadUtf8File(folder + L"\\" + names[0]), L"\xFEFFSubject: " + subject + L"\r\n\r\n" + body);
  DeleteFileW((folder + L"\\" + names[0]).c_str());
}
void ExpectUnsentReport(const CCrashpostRun& run, const std::wstring& subject, const std::wstring& body) {
  ExpectUnsentReportIn(DataFolder(run), subject, body);
}
void ExpectNoUnsentReport(const CCrashpostRun& run) {
  EXPECT_TRUE(KeptReports(DataFolder(run)).empty()) << "a report was kept although it was handed over";
}

Lines Fault(const std::string& module, const std::string& call, const std::string& how) {
  return {module + " fault " + call + " " + how};
}

// A module that failed is neither released nor unloaded: the system tells it last that the
// process ends, with its objects still alive.
Lines LeftLoaded(const std::string& module, int liveObjects) {
  return {module + " process-exit-while-loaded live-objects=" + std::to_string(liveObjects)};
}

// A C++ exception leaves an x64 module through the system's dispatcher, which knows Crashpost's
// frames too, so it reaches the guard. The x86 modules unwind with DWARF tables that know only
// their own frames: the exception ends in the module's std::terminate, which ends the process
// with exit code 3, and no guard of Crashpost's is asked.
bool GuardSees(const std::string& how) { return how != "cxx-exception" || sizeof(void*) == 8; }

// The process's end: the module-less one (0), or the module's std::terminate (3).
void ExpectEnd(const CCrashpostRun& run, const std::string& how) {
  EXPECT_EQ(run.ExitCode(), GuardSees(how) ? 0u : 3u);
}

const std::wstring kTyped = L"先写的描述\r\nthen the fault";

// --- the scenario table ----------------------------------------------------------------------

struct SScenario {
  std::string name;
  std::wstring arguments;
  SAppFolder folder;
  bool dialogShown = true;
  std::function<void(CCrashpostRun&)> before;  // set-up before the program starts
  std::function<void(CCrashpostRun&)> act;     // with the dialog on screen; must end it
  std::function<Lines()> journal;
  std::function<void(CCrashpostRun&)> after;   // once the program has ended
};

void ClickSend(CCrashpostRun& run) { run.Click(IDOK); }

std::vector<SScenario> Scenarios() {
  const std::wstring hundred = std::wstring(88, L'r') + L"@example.org";
  const std::wstring scrambled = W(EncodeRecipient(u"report@example.org", kEncoderScrambleStep).value());
  std::vector<SScenario> rows;

  rows.push_back({"ControlsAndTextsOfTheTemplate", L"", {}, true, nullptr,
                  [](CCrashpostRun& run) {
                    ExpectTemplateLayout(run);
                    run.Click(IDCANCEL);
                  },
                  [] { return Opening() + Closing(); }});

  rows.push_back({"SendKeepsLineBreaksOfTheDescription", L"", {}, true, nullptr,
                  [](CCrashpostRun& run) {
                    run.Type(IDC_EDIT_DESCRIPTION, L"第一行\r\nline two ");
                    // Return in the description is a line break, not a send.
                    EXPECT_TRUE(run.IsRunning());
                    EXPECT_EQ(EditText(run.Control(IDC_EDIT_DESCRIPTION)), L"第一行\r\nline two ");
                    run.Click(IDOK);
                  },
                  [] { return Opening() + Sent(kErrorSubject, L"第一行\r\nline two ") + Closing(); },
                  [](CCrashpostRun& run) {
                    ExpectOutboxMessage(run, Utf8Of(DefaultAddress()), "Pellorin Error Report", L"第一行\r\nline two ");
                  }});

  rows.push_back({"EmptyDescriptionSendsTheDefaultBody", L"", {}, true, nullptr, ClickSend,
                  [] { return Opening() + Sent(kErrorSubject, kDefaultBody) + Closing(); }});

  rows.push_back({"BlankDescriptionIsSentUnchanged", L"", {}, true, nullptr,
                  [](CCrashpostRun& run) {
                    run.Type(IDC_EDIT_DESCRIPTION, L"   ");
                    run.Click(IDOK);
                  },
                  [] { return Opening() + Sent(kErrorSubject, L"   ") + Closing(); }});

  rows.push_back({"ReturnOnTheSendButtonSends", L"", {}, true, nullptr,
                  [](CCrashpostRun& run) { run.PressKey(IDOK, VK_RETURN); },
                  [] { return Opening() + Sent(kErrorSubject, kDefaultBody) + Closing(); }});

  rows.push_back({"CancelButtonHandsNothingOver", L"", {}, true, nullptr,
                  [](CCrashpostRun& run) {
                    run.Type(IDC_EDIT_DESCRIPTION, L"not sent");
                    run.Click(IDCANCEL);
                  },
                  [] { return Opening() + Closing(); }});

  rows.push_back({"EscapeHandsNothingOver", L"", {}, true, nullptr,
                  [](CCrashpostRun& run) {
                    run.Type(IDC_EDIT_DESCRIPTION, L"not sent");
                    run.PressKey(IDC_EDIT_DESCRIPTION, VK_ESCAPE);
                  },
                  [] { return Opening() + Closing(); }});

  rows.push_back({"CloseBoxHandsNothingOver", L"", {}, true, nullptr,
                  [](CCrashpostRun& run) { run.CloseBox(); },
                  [] { return Opening() + Closing(); }});

  for (const std::wstring name : {L"pellorin", L"PELLORIN", L"Pellorin"}) {
    rows.push_back({"AutomaticReport_" + Utf8Of(name), name, {}, false, nullptr, nullptr,
                    [] { return Opening() + Sent(kSlowSubject, kDefaultBody) + Closing(); }});
  }

  // The runtime skips every character up to U+0020 after the program's name, not only blanks.
  rows.push_back({"VerticalTabAfterTheNameIsTheAutomaticReport", L"\vPellorin", {}, false, nullptr, nullptr,
                  [] { return Opening() + Sent(kSlowSubject, kDefaultBody) + Closing(); }});

  rows.push_back({"NameFollowedByAWordShowsTheDialog", L"Pellorin now", {}, true, nullptr, ClickSend,
                  [] { return Opening() + Sent(kSlowSubject, kDefaultBody) + Closing(); }});

  rows.push_back({"NameFollowedByABlankShowsTheDialog", L"Pellorin ", {}, true, nullptr, ClickSend,
                  [] { return Opening() + Sent(kSlowSubject, kDefaultBody) + Closing(); }});

  rows.push_back({"SupportModuleAbsent", L"", {false, true}, true, nullptr,
                  [](CCrashpostRun& run) {
                    // A tick without a support module changes nothing and warns of nothing.
                    run.Click(IDC_CHECK_DEBUGGER);
                    EXPECT_EQ(SendMessageW(run.Control(IDC_CHECK_DEBUGGER), BM_GETCHECK, 0, 0), BST_CHECKED);
                    // Clearing it still warns; No puts the tick back.
                    run.PostClick(IDC_CHECK_DEBUGGER);
                    EXPECT_EQ(run.AnswerMessageBox(IDNO), kWarning);
                    EXPECT_EQ(SendMessageW(run.Control(IDC_CHECK_DEBUGGER), BM_GETCHECK, 0, 0), BST_CHECKED);
                    run.Click(IDOK);
                  },
                  // Neither module was loaded: the configuration module is only asked through the
                  // support module.
                  [] { return Lines{}; }});

  // An x64 Crashpost cannot load x86 modules, nor an x86 one x64 modules: the same as none.
  rows.push_back({"ModulesOfTheOtherArchitectureAreUnusable", L"", {true, true, std::nullopt, true}, true, nullptr,
                  [](CCrashpostRun& run) {
                    EXPECT_EQ(SendMessageW(run.Control(IDC_CHECK_DEBUGGER), BM_GETCHECK, 0, 0), BST_UNCHECKED);
                    run.Click(IDOK);
                  },
                  [] { return Lines{}; },
                  [](CCrashpostRun& run) { EXPECT_EQ(run.ExitCode(), 0u) << "ended normally"; }});

  rows.push_back({"ConfigModuleAbsentHandsOverNoRecipient", L"", {true, false}, true, nullptr, ClickSend,
                  [] { return SupportLoaded() + DebuggerState(0) + Sent(kErrorSubject, kDefaultBody) + Closing(); },
                  [](CCrashpostRun& run) {
                    // No To header: the report is still kept.
                    ExpectOutboxMessage(run, "", "Pellorin Error Report", kDefaultBody);
                  }});

  rows.push_back({"Recv100CharactersIsUsedUnchanged", L"", {true, true, hundred}, true, nullptr, ClickSend,
                  [hundred] { return Opening(hundred, hundred) + Sent(kErrorSubject, kDefaultBody) + Closing(); }});

  rows.push_back({"Recv101CharactersGivesTheDefaultAddress", L"", {true, true, hundred + L"x"}, true, nullptr,
                  ClickSend, [hundred] {
                    return Opening(hundred + L"x", DefaultAddress()) + Sent(kErrorSubject, kDefaultBody) + Closing();
                  }});

  rows.push_back({"Recv510CharactersIsDecoded", L"", {true, true, scrambled}, true, nullptr, ClickSend,
                  [scrambled] {
                    return Opening(scrambled, L"report@example.org") + Sent(kErrorSubject, kDefaultBody) + Closing();
                  },
                  [](CCrashpostRun& run) {
                    ExpectOutboxMessage(run, "report@example.org", "Pellorin Error Report", kDefaultBody);
                  }});

  rows.push_back({"ErrorLogOpensNotepadWithTheQuotedPath", L"", {},
                  true,
                  [](CCrashpostRun& run) {
                    const std::wstring data = run.Folder() + L"\\My Data";
                    CreateDirectoryW(data.c_str(), nullptr);
                    HANDLE log = CreateFileW((data + L"\\Pellorin.log").c_str(), GENERIC_WRITE, 0, nullptr,
                                             CREATE_ALWAYS, 0, nullptr);
                    CloseHandle(log);
                    SetClientKey(data);
                  },
                  [](CCrashpostRun& run) {
                    run.Click(IDC_BUTTON_ERROR_LOG);
                    const std::wstring record = run.NotepadRecord();
                    ASSERT_TRUE(WaitForFile(record, 15000)) << "Notepad was not started";
                    const std::wstring line = ReadUtf16File(record);
                    const std::wstring argument = L" \"" + run.Folder() + L"\\My Data\\Pellorin.log\"";
                    EXPECT_TRUE(line.size() > argument.size() &&
                                line.compare(line.size() - argument.size(), argument.size(), argument) == 0)
                        << Utf8Of(line);
                    EXPECT_TRUE(run.IsRunning()) << "Crashpost does not wait for Notepad, nor end";
                    run.Click(IDCANCEL);
                  },
                  [] { return Opening() + Closing(); },
                  [](CCrashpostRun&) { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Trumvale\\Pellorin"); }});

  rows.push_back({"ErrorLogWithoutTheLogFileDoesNothing", L"", {}, true,
                  [](CCrashpostRun& run) { SetClientKey(run.Folder() + L"\\My Data"); },
                  [](CCrashpostRun& run) {
                    run.Click(IDC_BUTTON_ERROR_LOG);
                    Sleep(1500);
                    EXPECT_FALSE(FileExists(run.NotepadRecord()));
                    run.Click(IDCANCEL);
                  },
                  [] { return Opening() + Closing(); },
                  [](CCrashpostRun&) { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Trumvale\\Pellorin"); }});

  rows.push_back({"DebuggerCheckBoxWithYes", L"", {}, true, [](CCrashpostRun&) { SetWineDebugger(); },
                  [](CCrashpostRun& run) {
                    HWND box = run.Control(IDC_CHECK_DEBUGGER);
                    run.Click(IDC_CHECK_DEBUGGER);
                    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
                    EXPECT_EQ(GetText(HKEY_LOCAL_MACHINE, kAeDebug, L"Debugger"), kDrWatson);
                    if (HasOtherView()) {
                      EXPECT_EQ(GetText(HKEY_LOCAL_MACHINE, kAeDebug, L"Debugger", kOtherView), kWineDebugger)
                          << "the other architecture's debugger changed";
                    }
                    run.PostClick(IDC_CHECK_DEBUGGER);
                    EXPECT_EQ(run.AnswerMessageBox(IDYES), kWarning);
                    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
                    // Turning Dr. Watson off brings back the debugger from before.
                    EXPECT_EQ(GetText(HKEY_LOCAL_MACHINE, kAeDebug, L"Debugger"), kWineDebugger);
                    EXPECT_EQ(GetText(HKEY_LOCAL_MACHINE, kAeDebug, L"Auto"), L"1");
                    run.Click(IDCANCEL);
                  },
                  [] {
                    return Opening() + Lines{"harrowick IReportMail.SetDebuggerDefault 1",
                                             "harrowick IReportMail.SetDebuggerDefault 0"} +
                           Closing();
                  }});

  rows.push_back({"DebuggerCheckBoxWithNo", L"", {}, true,
                  [](CCrashpostRun&) {
                    SetWineDebugger();
                    SetText(HKEY_LOCAL_MACHINE, kAeDebug, L"Debugger", kDrWatson);
                  },
                  [](CCrashpostRun& run) {
                    HWND box = run.Control(IDC_CHECK_DEBUGGER);
                    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED) << "the module's state at start";
                    run.PostClick(IDC_CHECK_DEBUGGER);
                    EXPECT_EQ(run.AnswerMessageBox(IDNO), kWarning);
                    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
                    EXPECT_EQ(GetText(HKEY_LOCAL_MACHINE, kAeDebug, L"Debugger"), kDrWatson);
                    run.Click(IDCANCEL);
                  },
                  [] { return SupportLoaded() + RecipientFromConfig(L"", DefaultAddress()) + DebuggerState(1) + Closing(); },
                  [](CCrashpostRun&) { SetWineDebugger(); }});

  // A support module that faults (an access violation) or throws (a C++ exception of GCC's or of
  // MSVC's kind) in the call before the dialog, in the one while it opens, and in the last one.
  // Each time the dialog still comes up and "发送" closes it; after the fault nothing reaches the
  // module, not even a Release; what the user typed is kept beside the error log. Where the
  // module's own runtime ends the process first (the x86 C++ exception), the dialog never comes
  // up for the first two, and the report of the last two is on disk already.
  const auto typeAndSend = [](CCrashpostRun& run) {
    run.Type(IDC_EDIT_DESCRIPTION, kTyped);
    run.Click(IDOK);
  };
  for (const std::string how : {"access-violation", "cxx-exception", "msvc-exception"}) {
    const std::string kind = how == "access-violation" ? "AccessViolation"
                             : how == "cxx-exception"  ? "CxxException"
                                                       : "MsvcException";
    const bool seen = GuardSees(how);
    // `sent`: the send began, so its report was written.
    const auto keptAndEnded = [how](const std::wstring& subject, const std::wstring& body, bool sent) {
      return [how, subject, body, sent](CCrashpostRun& run) {
        ExpectEnd(run, how);
        if (sent) {
          ExpectUnsentReport(run, subject, body);
        } else {
          ExpectNoUnsentReport(run);
        }
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Trumvale\\Pellorin");
      };
    };

    rows.push_back({"SupportModuleFailsInInitialize_" + kind, L"", {.fault = "harrowick IModuleObject.Initialize " + how},
                    seen, SetUpDataFolder, typeAndSend,
                    [how] {
                      // The configuration module is never asked: there is no report interface.
                      return Lines{"harrowick load", "harrowick create"} +
                             Fault("harrowick", "IModuleObject.Initialize", how) + LeftLoaded("harrowick", 1);
                    },
                    keptAndEnded(kErrorSubject, kTyped, seen)});

    rows.push_back({"SupportModuleFailsInGetDebuggerDefault_" + kind, L"", {.fault = "harrowick IReportMail.GetDebuggerDefault " + how},
                    seen, SetUpDataFolder,
                    [typeAndSend](CCrashpostRun& run) {
                      // As without the module: the box keeps its template state, and a tick
                      // asks the module for nothing.
                      EXPECT_EQ(SendMessageW(run.Control(IDC_CHECK_DEBUGGER), BM_GETCHECK, 0, 0), BST_UNCHECKED);
                      run.Click(IDC_CHECK_DEBUGGER);
                      typeAndSend(run);
                    },
                    [how] {
                      return SupportLoaded() + RecipientFromConfig(L"", DefaultAddress()) +
                             Fault("harrowick", "IReportMail.GetDebuggerDefault", how) + LeftLoaded("harrowick", 2);
                    },
                    keptAndEnded(kErrorSubject, kTyped, seen)});

    rows.push_back({"SupportModuleFailsInSend_" + kind, L"", {.fault = "harrowick IReportMail.Send " + how}, true,
                    SetUpDataFolder, typeAndSend,
                    [how] {
                      return Opening() + HandedOver(kErrorSubject, kTyped) +
                             Fault("harrowick", "IReportMail.Send", how) + LeftLoaded("harrowick", 2);
                    },
                    keptAndEnded(kErrorSubject, kTyped, true)});

    rows.push_back({"SupportModuleFailsInSendOfTheAutomaticReport_" + kind, L"Pellorin",
                    {.fault = "harrowick IReportMail.Send " + how}, false, SetUpDataFolder, nullptr,
                    [how] {
                      return Opening() + HandedOver(kSlowSubject, kDefaultBody) +
                             Fault("harrowick", "IReportMail.Send", how) + LeftLoaded("harrowick", 2);
                    },
                    keptAndEnded(kSlowSubject, kDefaultBody, true)});
  }

  // Without a data folder the report goes to the product's own local folder: no client key at
  // all, or an AppDataPath that names a folder that is not there.
  for (const bool withKey : {false, true}) {
    rows.push_back({withKey ? "AReportAppDataPathCannotTakeIsKeptInTheLocalFolder"
                            : "AReportWithoutClientKeyIsKeptInTheLocalFolder",
                    L"", {.fault = "harrowick IReportMail.Send access-violation"}, true,
                    [withKey](CCrashpostRun& run) {
                      RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Trumvale\\Pellorin");
                      if (withKey) SetClientKey(DataFolder(run) + L"\\not there");
                    },
                    typeAndSend,
                    [] {
                      return Opening() + HandedOver(kErrorSubject, kTyped) +
                             Fault("harrowick", "IReportMail.Send", "access-violation") + LeftLoaded("harrowick", 2);
                    },
                    [](CCrashpostRun& run) {
                      EXPECT_EQ(run.ExitCode(), 0u);
                      ExpectUnsentReportIn(LocalDataFolder(), kErrorSubject, kTyped);
                      RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Trumvale\\Pellorin");
                    }});
  }

  // A module that takes access violations of its own (the system's probes of memory) goes on,
  // in Initialize as in Send: the send counts as done, the module is released and unloaded, and
  // no report is left.
  rows.push_back({"SupportModuleHandlesItsOwnAccessViolationInInitialize", L"",
                  {.fault = "harrowick IModuleObject.Initialize handled-access-violation"}, true, SetUpDataFolder,
                  typeAndSend,
                  [] {
                    return Lines{"harrowick load", "harrowick create"} +
                           Fault("harrowick", "IModuleObject.Initialize", "handled-access-violation") +
                           Lines{"harrowick IModuleObject.Initialize",
                                 "harrowick IModuleObject.QueryInterface IReportMail"} +
                           RecipientFromConfig(L"", DefaultAddress()) + DebuggerState(0) +
                           Sent(kErrorSubject, kTyped) + Closing();
                  },
                  [](CCrashpostRun& run) {
                    EXPECT_EQ(run.ExitCode(), 0u);
                    ExpectNoUnsentReport(run);
                    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Trumvale\\Pellorin");
                  }});

  rows.push_back({"SupportModuleHandlesItsOwnAccessViolationInSend", L"",
                  {.fault = "harrowick IReportMail.Send handled-access-violation"}, true, SetUpDataFolder, typeAndSend,
                  [] {
                    return Opening() + HandedOver(kErrorSubject, kTyped) +
                           Fault("harrowick", "IReportMail.Send", "handled-access-violation") +
                           Lines{"harrowick IReportMail.Send 1 outbox\\report-*"} + Closing();
                  },
                  [](CCrashpostRun& run) {
                    EXPECT_EQ(run.ExitCode(), 0u);
                    ExpectOutboxMessage(run, Utf8Of(DefaultAddress()), "Pellorin Error Report", kTyped);
                    ExpectNoUnsentReport(run);
                    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Trumvale\\Pellorin");
                  }});

  // A Send that never returns, and one that ends the process: the report was on disk before the
  // module had it, exactly as typed.
  rows.push_back({"SendThatNeverReturnsLeavesTheReportOnDisk", L"", {.fault = "harrowick IReportMail.Send hang"}, true,
                  SetUpDataFolder,
                  [](CCrashpostRun& run) {
                    run.Type(IDC_EDIT_DESCRIPTION, kTyped);
                    run.PostClick(IDOK);
                    ASSERT_TRUE(run.WaitForJournalLine("harrowick fault IReportMail.Send hang"));
                    // The user gives up on the invisible process after a while.
                    Sleep(3000);
                    EXPECT_TRUE(run.IsRunning());
                    run.Kill();
                  },
                  [] {
                    return Opening() + HandedOver(kErrorSubject, kTyped) +
                           Fault("harrowick", "IReportMail.Send", "hang");
                  },
                  [](CCrashpostRun& run) {
                    ExpectUnsentReport(run, kErrorSubject, kTyped);
                    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Trumvale\\Pellorin");
                  }});

  rows.push_back({"ExitProcessInSendLeavesTheReportOnDisk", L"", {.fault = "harrowick IReportMail.Send exit-process"},
                  true, SetUpDataFolder,
                  [](CCrashpostRun& run) {
                    run.Type(IDC_EDIT_DESCRIPTION, kTyped);
                    // Posted: the process ends inside the handler.
                    run.PostClick(IDOK);
                  },
                  [] {
                    return Opening() + HandedOver(kErrorSubject, kTyped) +
                           Fault("harrowick", "IReportMail.Send", "exit-process") + LeftLoaded("harrowick", 2);
                  },
                  [](CCrashpostRun& run) {
                    EXPECT_EQ(run.ExitCode(), 7u) << "the module's own exit code";
                    ExpectUnsentReport(run, kErrorSubject, kTyped);
                    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Trumvale\\Pellorin");
                  }});

  // While Send handles the thread's messages, a second click, a double click and Return reach
  // the dialog: none of them sends again.
  rows.push_back({"ClicksWhileSendPumpsMessagesSendNothingMore", L"", {.fault = "harrowick IReportMail.Send pump-messages"},
                  true, SetUpDataFolder,
                  [](CCrashpostRun& run) {
                    run.Type(IDC_EDIT_DESCRIPTION, kTyped);
                    run.PostClick(IDOK);
                    ASSERT_TRUE(run.WaitForJournalLine("harrowick fault IReportMail.Send pump-messages"));
                    // Sent, so each is handled, inside Send, before the next.
                    run.Click(IDOK);
                    run.Click(IDOK);
                    run.Click(IDOK);
                    run.Command(IDOK);
                    HANDLE release = CreateFileW((run.Folder() + L"\\send-may-return").c_str(), GENERIC_WRITE, 0,
                                                 nullptr, CREATE_NEW, 0, nullptr);
                    CloseHandle(release);
                  },
                  [] {
                    return Opening() + HandedOver(kErrorSubject, kTyped) +
                           Fault("harrowick", "IReportMail.Send", "pump-messages") +
                           Lines{"harrowick IReportMail.Send 1 outbox\\report-*"} + Closing();
                  },
                  [](CCrashpostRun& run) {
                    EXPECT_EQ(run.ExitCode(), 0u);
                    ExpectOutboxMessage(run, Utf8Of(DefaultAddress()), "Pellorin Error Report", kTyped);
                    ExpectNoUnsentReport(run);
                    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Trumvale\\Pellorin");
                  }});

  // A configuration module that faults gives no recipient, as a missing one; the report goes out.
  rows.push_back({"ConfigModuleFailsInGetValue", L"", {.fault = "quenlop IConfigReader.GetValue access-violation"},
                  true, nullptr, ClickSend,
                  [] {
                    return SupportLoaded() +
                           Lines{"quenlop load", "quenlop create", "quenlop IModuleObject.Initialize",
                                 "quenlop IModuleObject.QueryInterface IConfigReader"} +
                           Fault("quenlop", "IConfigReader.GetValue", "access-violation") + DebuggerState(0) +
                           Sent(kErrorSubject, kDefaultBody) + Closing() + LeftLoaded("quenlop", 2);
                  },
                  [](CCrashpostRun& run) {
                    EXPECT_EQ(run.ExitCode(), 0u);
                    ExpectOutboxMessage(run, "", "Pellorin Error Report", kDefaultBody);
                  }});
  return rows;
}

void PrintTo(const SScenario& s, std::ostream* out) { *out << s.name; }

class Crashpost : public testing::TestWithParam<SScenario> {};

TEST_P(Crashpost, Scenario) {
  const SScenario& s = GetParam();
  if (s.folder.otherArchitecture && !(FileExists(g_paths.otherHarrowick) && FileExists(g_paths.otherQuenlop))) {
    GTEST_SKIP() << "no stand-in modules of the other architecture at " << Utf8Of(g_paths.otherHarrowick)
                 << ": build both Windows presets (windows and windows-x86) to run this row";
  }
  CCrashpostRun run(s.name, s.folder);
  if (s.before) s.before(run);
  ASSERT_TRUE(run.Start(s.arguments)) << "Crashpost did not start";
  if (s.dialogShown) {
    ASSERT_NE(run.WaitForDialog(), nullptr) << "no dialog";
    if (s.act) s.act(run);
  }
  // The automatic report ends by itself: nobody answers anything.
  ASSERT_TRUE(run.WaitForExit()) << "Crashpost did not end";
  ExpectJournal(run.Journal(), s.journal());
  if (s.after) s.after(run);
  // A report that went out leaves no file behind, in whichever folder it was kept.
  for (const std::wstring& left : KeptReports(LocalDataFolder())) {
    ADD_FAILURE() << "a report left in the local folder: " << Utf8Of(left);
    DeleteFileW((LocalDataFolder() + L"\\" + left).c_str());
  }
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, Crashpost, testing::ValuesIn(Scenarios()),
                         [](const testing::TestParamInfo<SScenario>& info) { return info.param.name; });

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc != 9) {
    std::fprintf(stderr,
                 "usage: crashpost_e2e CRASHPOST.EXE HARROWICK.DLL QUENLOP.DLL NOTEPAD_RECORDER.EXE "
                 "OTHER_ARCH_HARROWICK.DLL OTHER_ARCH_QUENLOP.DLL FAULTY_HARROWICK.DLL FAULTY_QUENLOP.DLL\n");
    return 2;
  }
  g_paths = {WindowsPath(argv[1]), WindowsPath(argv[2]), WindowsPath(argv[3]), WindowsPath(argv[4]),
             WindowsPath(argv[5]), WindowsPath(argv[6]), WindowsPath(argv[7]), WindowsPath(argv[8])};
  if (!InstallNotepadRecorder()) {
    std::fprintf(stderr, "crashpost_e2e: cannot put the Notepad recorder in place\n");
    return 1;
  }
  return RUN_ALL_TESTS();
}
