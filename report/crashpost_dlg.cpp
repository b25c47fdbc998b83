#include "report/crashpost_dlg.h"

#include <oleauto.h>
#include <shellapi.h>

#include <new>

#include "platform/client_registry.h"
#include "platform/file_system.h"
#include "platform/win/registry_key.h"
#include "report/crashpost_resource.h"
#include "report/report_rules.h"

namespace pellorin {

const SMessageMapEntry<CCrashpostDlg> CCrashpostDlg::kMessageMap[] = {
    MapMessage<&CCrashpostDlg::OnPaint>(WM_PAINT),
    MapMessage<&CCrashpostDlg::OnQueryDragIcon>(WM_QUERYDRAGICON),
    MapClicked<&CCrashpostDlg::OnSend>(IDOK),
    MapClicked<&CCrashpostDlg::OnDebuggerCheck>(IDC_CHECK_DEBUGGER),
    MapClicked<&CCrashpostDlg::OnErrorLog>(IDC_BUTTON_ERROR_LOG),
};

namespace {

BSTR AllocateBstr(const std::wstring& text) {
  BSTR s = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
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
  // The controls stay readable until this handler returns.
  OnOK();
  if (!PutSubject()) return;
  if (!PutBody()) return;
  m_emailInfo.Mail()->Send(1);
}

BOOL CCrashpostDlg::PutSubject() {
  IReportMail* mail = m_emailInfo.Mail();
  if (mail == nullptr) return FALSE;
  const std::wstring control = m_editSubject.GetWindowText();
  const std::u16string subject = ChooseSubject(U(control.c_str()), U(m_strCommandLine.c_str()));
  mail->SetSubject(AllocateBstr(W(subject)));
  return TRUE;
}

BOOL CCrashpostDlg::PutBody() {
  IReportMail* mail = m_emailInfo.Mail();
  if (mail == nullptr) return FALSE;
  const std::wstring description = m_editDescription.GetWindowText();
  const std::u16string body = ChooseBody(std::u16string_view(U(description.data()), description.size()));
  mail->SetBody(AllocateBstr(std::wstring(W(body.c_str()), body.size())));
  return TRUE;
}

void CCrashpostDlg::InitDebuggerCheck() {
  IReportMail* mail = m_emailInfo.Mail();
  if (mail == nullptr) return;
  LONG isDefault = 0;
  mail->GetDebuggerDefault(&isDefault);
  m_chkDebugger.SetCheck(isDefault);
}

void CCrashpostDlg::OnDebuggerCheck() {
  IReportMail* mail = m_emailInfo.Mail();
  if (m_chkDebugger.GetCheck() == BST_CHECKED) {
    // Without a support module a tick changes nothing, so there is nothing to warn about.
    if (mail != nullptr) mail->SetDebuggerDefault(1);
    return;
  }
  const int answer = MessageBoxW(GetSafeHwnd(),
                                 L"如果不用Dr.Watson作为默认的调试器,当软件崩溃时,无法获取错误日志,是否继续",
                                 L"提示", MB_YESNO);
  if (answer == IDNO) {
    m_chkDebugger.SetCheck(BST_CHECKED);
    return;
  }
  if (answer == IDYES && mail != nullptr) mail->SetDebuggerDefault(0);
}

void CCrashpostDlg::OnErrorLog() {
  // Reading is all it needs: a user who may not change the client's key still gets the log.
  const ScopedRegistryKey client = OpenRegistryKey(HKEY_CURRENT_USER, kClientKeyPath, KEY_READ);
  if (!client) return;
  // Read as Purgelet reads it: a REG_EXPAND_SZ folder comes expanded.
  const std::u16string appDataPath = ReadRegistryText(client.get(), u"AppDataPath", kMaxPathChars).text;
  if (appDataPath.empty()) return;
  const std::u16string appName = ReadRegistryText(client.get(), u"AppName", kAppNameBufferChars).text;

  const std::u16string path = BuildErrorLogPath(appDataPath, appName);
  if (path.empty() || !PathExists(path)) return;
  // Quoted, so the path is one argument and never a switch of Notepad's.
  const std::u16string argument = QuotedNotepadArgument(path);
  if (argument.empty()) return;
  ShellExecuteW(nullptr, L"Open", L"notepad.exe", W(argument), nullptr, SW_SHOW);
}

}  // namespace pellorin
