#include "platform/app/dialog_base.h"

#include "platform/app/gui_app_base.h"

namespace pellorin {

std::wstring CControl::GetWindowText() const {
  const int length = ::GetWindowTextLengthW(m_hWnd);
  if (length <= 0) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = ::GetWindowTextW(m_hWnd, text.data(), length + 1);
  text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
  return text;
}

CDialogBase::CDialogBase(UINT templateId, HWND parent) : m_templateId(templateId), m_hParent(parent) {}

INT_PTR CDialogBase::DoModal() {
  const INT_PTR result = ::DialogBoxParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(m_templateId), m_hParent,
                                           &CDialogBase::DialogProc, reinterpret_cast<LPARAM>(this));
  m_hWnd = nullptr;
  return result;
}

BOOL CDialogBase::OnInitDialog() {
  DoDataExchange();
  return TRUE;
}

void CDialogBase::OnOK() { ::EndDialog(m_hWnd, IDOK); }

void CDialogBase::OnCancel() { ::EndDialog(m_hWnd, IDCANCEL); }

bool CDialogBase::DispatchMapped(UINT, WPARAM, LPARAM, INT_PTR*) { return false; }

INT_PTR CALLBACK CDialogBase::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* dialog = reinterpret_cast<CDialogBase*>(::GetWindowLongPtrW(hwnd, DWLP_USER));
  if (message == WM_INITDIALOG) {
    dialog = reinterpret_cast<CDialogBase*>(lParam);
    ::SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
    dialog->m_hWnd = hwnd;
  }
  if (dialog == nullptr) return FALSE;  // messages before WM_INITDIALOG (WM_SETFONT)
  // No exception may unwind through the system's code: a failing handler (out of memory)
  // just ends, and the dialog goes on.
  try {
    return dialog->HandleMessage(message, wParam, lParam);
  } catch (...) {
    return TRUE;
  }
}

INT_PTR CDialogBase::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return OnInitDialog();

  m_useDefault = false;
  INT_PTR result = FALSE;
  if (DispatchMapped(message, wParam, lParam, &result)) return m_useDefault ? FALSE : result;

  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case IDOK:
        OnOK();
        return TRUE;
      case IDCANCEL:  // the cancel button, Esc and the close box all arrive here
        OnCancel();
        return TRUE;
      default:
        if (CGuiAppBase* app = CGuiAppBase::Current(); app != nullptr && app->OnCommand(LOWORD(wParam))) {
          return TRUE;
        }
    }
  }
  return FALSE;
}

}  // namespace pellorin
