// The report dialog: apologises, takes the user's description and hands the report to the
// support module; also opens the client's error log and holds the debugger setting.
#pragma once

#include <string>

#include "platform/app/dialog_base.h"
#include "report/email_info.h"

namespace pellorin {

class CCrashpostDlg : public CDialogBase {
 public:
  explicit CCrashpostDlg(HWND parent);

  // A null text stores the empty string.
  void SetCommandLine(const wchar_t* commandLine);

  BOOL PutSubject();
  BOOL PutBody();

 protected:
  void DoDataExchange() override;
  BOOL OnInitDialog() override;
  bool DispatchMapped(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override;

 private:
  void OnPaint();
  HICON OnQueryDragIcon();
  void OnSend();
  void OnDebuggerCheck();
  void OnErrorLog();

  // The send sequence of "发送" and of the automatic report, at most once per run: a send that
  // comes while one runs (the module pumps messages in Send) does nothing. When there is a
  // support module, or one that failed, the report is kept on disk (KeepUnsentReport) before
  // the module gets any of it, and removed once Send returns, whatever it returns.
  void SendReport();
  void InitDebuggerCheck();
  // What PutSubject and PutBody hand over, from the controls and the command line.
  std::u16string SubjectText() const;
  std::u16string BodyText() const;

  CEdit m_editSubject;
  CButton m_chkProgramInfo;
  CEdit m_editDescription;
  CButton m_chkDebugger;
  CButton m_btnErrorLog;
  HICON m_hIcon;
  CEmailInfo m_emailInfo;
  std::wstring m_strCommandLine;
  bool m_sendStarted = false;

  static const SMessageMapEntry<CCrashpostDlg> kMessageMap[];
};

}  // namespace pellorin
