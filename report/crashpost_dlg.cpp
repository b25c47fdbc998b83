#include "report/crashpost_dlg.h"

#include <oleauto.h>
#include <shellapi.h>

#include <new>

#include "platform/file_system.h"
#include "report/crashpost_resource.h"
#include "report/report_rules.h"
#include "report/unsent_report.h"

namespace pellorin {

const SMessageMapEntry<CCrashpostDlg> CCrashpostDlg::kMessageMap[] = {
    MapMessage<&CCrashpostDlg::OnPaint>(WM_PAINT),
    MapMessage<&CCrashpostDlg::OnQueryDragIcon>(WM_QUERYDRAGICON),
    MapClicked<&CCrashpostDlg::OnSend>(IDOK),
    MapClicked<&CCrashpostDlg::OnDebuggerCheck>(IDC_CHECK_DEBUGGER),
    MapClicked<&CCrashpostDlg::OnErrorLog>(IDC_BUTTON_ERROR_LOG),
};

namespace {

BSTR AllocateBstr(const std::u16string& text) {
  BSTR s = SysAllocStringLen(W(text.c_str()), static_cast<UINT>(text.size()));
  if (s == nullptr) throw std::bad_alloc();
  return s;
}

}  // namespace

CCrashpostDlg::CCrashpostDlg(HWND parent) : CDialogBase(IDD_CRASHPOST_DIALOG, parent), m_hIcon(nullptr) {
  // The members build in declaration order, the icon before the mail record; the icon is loaded
  // only here, once the mail record has loaded the support module and handed it the recipient.
  m_hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME));
}

void CCrashpostDlg::SetCommandLine(const wchar_t* commandLine) {
  m_strCommandLine = commandLine != nullptr ? commandLine : L"";
}

void CCrashpostDlg::DoDataExchange() {
  BindControl(IDC_EDIT_SUBJECT, m_editSubject);
  BindControl(IDC_CHECK_PROGRAM_INFO, m_chkProgramInfo);
  BindControl(IDC_EDIT_DESCRIPTION, m_editDescription);
  BindControl(IDC_CHECK_DEBUGGER, m_chkDebugger);
  BindControl(IDC_BUTTON_ERROR_LOG, m_btnErrorLog);
}

bool CCrashpostDlg::DispatchMapped(UINT message, WPARAM wParam, LPARAM, INT_PTR* result) {
  return DispatchFromMap(*this, kMessageMap, message, wParam, result);
}

BOOL CCrashpostDlg::OnInitDialog() {
  CDialogBase::OnInitDialog();

  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
  SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
  m_chkProgramInfo.SetCheck(BST_CHECKED);
  InitDebuggerCheck();

  // The automatic report ends the dialog before its modal loop starts, so nobody waits.
  if (ReportModeOf(U(m_strCommandLine.c_str())) == EReportMode::kAutomaticSlowDownload) SendReport();

  m_btnErrorLog.ShowWindow(SW_SHOW);
  return TRUE;
}

void CCrashpostDlg::OnPaint() {
  if (!IsIconic(GetSafeHwnd())) {
    CDialogBase::OnPaint();
    return;
  }
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(GetSafeHwnd(), &paint);
  SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  RECT client{};
  GetClientRect(GetSafeHwnd(), &client);
  const int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
  const int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
  DrawIcon(dc, x, y, m_hIcon);
  EndPaint(GetSafeHwnd(), &paint);
}

HICON CCrashpostDlg::OnQueryDragIcon() { return m_hIcon; }

void CCrashpostDlg::OnSend() { SendReport(); }

void CCrashpostDlg::SendReport() {
  // One send per run. A module that pumps messages in Send lets a second click, a double click
  // or Return reach this handler again while the first send is still inside it.
  if (m_sendStarted) return;
  m_sendStarted = true;
  // The controls stay readable until this handler returns.
  OnOK();
  // Without a support module there is nobody to hand the report to, and nothing to keep it from.
  if (m_emailInfo.Mail() == nullptr && !m_emailInfo.SupportModuleFailed()) return;
  // On disk before the module has it: a module that faults, hangs or ends the process inside a
  // call takes nothing of the user's with it. The report counts as handed over once Send
  // returns, whatever it returns; in every other case the file stays.
  const std::u16string kept = KeepUnsentReport(SubjectText(), BodyText());
  if (PutSubject() && PutBody() && m_emailInfo.CallMail([](IReportMail& mail) { mail.Send(1); })) {
    DiscardUnsentReport(kept);
  }
}

std::u16string CCrashpostDlg::SubjectText() const {
  const std::wstring control = m_editSubject.GetWindowText();
  return ChooseSubject(U(control.c_str()), U(m_strCommandLine.c_str()));
}

std::u16string CCrashpostDlg::BodyText() const {
  const std::wstring description = m_editDescription.GetWindowText();
  return ChooseBody(std::u16string_view(U(description.data()), description.size()));
}

BOOL CCrashpostDlg::PutSubject() {
  if (m_emailInfo.Mail() == nullptr) return FALSE;
  BSTR subject = AllocateBstr(SubjectText());
  return m_emailInfo.CallMail([subject](IReportMail& mail) { mail.SetSubject(subject); }) ? TRUE : FALSE;
}

BOOL CCrashpostDlg::PutBody() {
  if (m_emailInfo.Mail() == nullptr) return FALSE;
  BSTR body = AllocateBstr(BodyText());
  return m_emailInfo.CallMail([body](IReportMail& mail) { mail.SetBody(body); }) ? TRUE : FALSE;
}

void CCrashpostDlg::InitDebuggerCheck() {
  LONG isDefault = 0;
  // A module that failed may have written anything there: the box keeps its template state.
  if (!m_emailInfo.CallMail([&isDefault](IReportMail& mail) { mail.GetDebuggerDefault(&isDefault); })) return;
  m_chkDebugger.SetCheck(isDefault);
}

void CCrashpostDlg::OnDebuggerCheck() {
  const auto setDefault = [](LONG makeDefault) {
    return [makeDefault](IReportMail& mail) { mail.SetDebuggerDefault(makeDefault); };
  };
  if (m_chkDebugger.GetCheck() == BST_CHECKED) {
    // Without a support module a tick changes nothing, so there is nothing to warn about.
    m_emailInfo.CallMail(setDefault(1));
    return;
  }
  const int answer = MessageBoxW(GetSafeHwnd(),
                                 L"如果不用Dr.Watson作为默认的调试器,当软件崩溃时,无法获取错误日志,是否继续",
                                 L"提示", MB_YESNO);
  if (answer == IDNO) {
    m_chkDebugger.SetCheck(BST_CHECKED);
    return;
  }
  if (answer == IDYES) m_emailInfo.CallMail(setDefault(0));
}

void CCrashpostDlg::OnErrorLog() {
  const SClientDataPlace place = ReadClientDataPlace();
  if (place.appDataPath.empty()) return;
  const std::u16string path = BuildErrorLogPath(place.appDataPath, place.appName);
  if (path.empty() || !PathExists(path)) return;
  // Quoted, so the path is one argument and never a switch of Notepad's.
  const std::u16string argument = QuotedNotepadArgument(path);
  if (argument.empty()) return;
  ShellExecuteW(nullptr, L"Open", L"notepad.exe", W(argument), nullptr, SW_SHOW);
}

}  // namespace pellorin
