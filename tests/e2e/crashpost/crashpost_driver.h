// The end-to-end driver's hands on Crashpost: start it in a folder of its own with the modules
// a scenario wants, find its dialog and controls, type, click, answer the message box, and read
// back what the stand-in modules journalled.
#pragma once

#include "platform/win/win32.h"

#include <optional>
#include <string>
#include <vector>

struct SDriverPaths {
  std::wstring crashpost, harrowick, quenlop, notepadRecorder;
  // The stand-in modules built for the other architecture (x86 beside an x64 Crashpost and the
  // reverse); they may not exist, when only one architecture was built.
  std::wstring otherHarrowick, otherQuenlop;
  // The stand-ins built to fail where PELLORIN_MODULE_FAULT says.
  std::wstring faultyHarrowick, faultyQuenlop;
};
extern SDriverPaths g_paths;

struct SAppFolder {
  bool supportModule = true;
  bool configModule = true;
  std::optional<std::wstring> recv;  // the Quenlop.ini value; no file when absent
  bool otherArchitecture = false;    // the modules of the other architecture
  // "<module> <call> <how>": the modules that fail that call so (tests/e2e/crashpost/injected_fault.cpp).
  std::string fault;
};

// The style words of a dialog template as compiled into a program's resources.
struct SCompiledTemplate {
  DWORD style = 0, exStyle = 0;
  std::vector<DWORD> controlStyles;  // in template order
};
std::optional<SCompiledTemplate> ReadCompiledTemplate(const std::wstring& program, WORD templateId, LANGID language);

class CCrashpostRun {
 public:
  CCrashpostRun(const std::string& name, const SAppFolder& folder);
  ~CCrashpostRun();

  // The arguments follow the program's quoted name after a blank, or straight away when they
  // begin with a character up to U+0020 themselves. False when the process did not start.
  bool Start(const std::wstring& arguments);
  // The report dialog of this process, or null when none appeared within the time.
  HWND WaitForDialog(DWORD timeoutMs = 20000);
  // Waits for the process to end by itself; true when it did within the time.
  bool WaitForExit(DWORD timeoutMs = 20000);
  bool IsRunning() const;
  // The process's exit code once it has ended.
  DWORD ExitCode() const;
  // Ends the process from outside, as a user ends a program that hangs, and waits for its end.
  void Kill();

  HWND Dialog() const { return m_dialog; }
  HWND Control(int id) const { return GetDlgItem(m_dialog, id); }

  // Characters go to the control directly; Return goes through the dialog's message loop as a
  // key, so the dialog manager decides what it does. Returns once the control has them.
  void Type(int id, const std::wstring& text);
  // A key through the message loop; returns without waiting for its effect.
  void PressKey(int id, UINT virtualKey);
  // A click handled before this returns; for buttons that do not open a message box.
  void Click(int id);
  // A click that may open a message box: posted, so it does not wait for the answer.
  void PostClick(int id);
  // The command a button gives its dialog, as the dialog manager sends it for Return; handled
  // before this returns.
  void Command(int id);
  void CloseBox();
  // Finds the message box owned by the dialog, returns its text, and answers it.
  std::optional<std::wstring> AnswerMessageBox(int answer, DWORD timeoutMs = 10000);

  std::vector<std::string> Journal() const;
  // Waits until the modules have journalled `line`; true when they did within the time.
  bool WaitForJournalLine(const std::string& line, DWORD timeoutMs = 20000) const;
  std::wstring Folder() const { return m_folder; }
  std::wstring WorkingFolder() const { return m_folder + L"\\work"; }
  // Where the stand-in Notepad records its command line.
  std::wstring NotepadRecord() const { return m_folder + L"\\notepad-command-line.txt"; }

 private:
  std::wstring m_folder;
  std::string m_fault;
  PROCESS_INFORMATION m_process{};
  HWND m_dialog = nullptr;
};

std::wstring WindowText(HWND hwnd);
std::wstring ClassName(HWND hwnd);
std::string Utf8Of(const std::wstring& text);
std::wstring ReadUtf8File(const std::wstring& path);
bool FileExists(const std::wstring& path);
// A Unix path from the build, reached through Wine's Z: drive.
std::wstring WindowsPath(const char* unixPath);
// Puts the recorder in place of the prefix's notepad.exe (the run loads it with
// WINEDLLOVERRIDES=notepad.exe=n, so the file on disk is what starts).
bool InstallNotepadRecorder();
