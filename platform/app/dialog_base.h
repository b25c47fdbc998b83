// Our own small dialog framework for the Windows programs: a modal dialog from a resource
// template, a message map from messages and control ids to member handlers, OnOK/OnCancel, and
// control members bound to their controls. Windows only.
#pragma once

#include "platform/win/win32.h"

#include <cstddef>
#include <string>
#include <type_traits>

namespace pellorin {

// A child control of a dialog, bound by id once the dialog window exists.
class CControl {
 public:
  void Attach(HWND hwnd) { m_hWnd = hwnd; }
  HWND GetSafeHwnd() const { return m_hWnd; }
  std::wstring GetWindowText() const;
  BOOL ShowWindow(int command) const { return ::ShowWindow(m_hWnd, command); }
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
  }

 private:
  HWND m_hWnd = nullptr;
};

class CEdit : public CControl {};

class CButton : public CControl {
 public:
  int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
  void SetCheck(int state) const { SendMessage(BM_SETCHECK, static_cast<WPARAM>(state)); }
};

class CDialogBase {
 public:
  CDialogBase(UINT templateId, HWND parent);
  CDialogBase(const CDialogBase&) = delete;
  CDialogBase& operator=(const CDialogBase&) = delete;
  virtual ~CDialogBase() = default;

  // Runs the dialog modally; IDOK, IDCANCEL or whatever EndDialog was given, -1 on failure.
  INT_PTR DoModal();
  HWND GetSafeHwnd() const { return m_hWnd; }
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
  }

 protected:
  // Binds the control members (DoDataExchange) and returns TRUE so the system sets the focus.
  virtual BOOL OnInitDialog();
  virtual void DoDataExchange() {}
  virtual void OnOK();      // ends the dialog with IDOK
  virtual void OnCancel();  // ends the dialog with IDCANCEL
  // Leaves the message being handled to the system's default dialog handling.
  void OnPaint() { m_useDefault = true; }
  void BindControl(int id, CControl& control) const { control.Attach(::GetDlgItem(m_hWnd, id)); }

  // The derived class's message map; true when `message` had an entry, its result in *result.
  virtual bool DispatchMapped(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result);

 private:
  static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  UINT m_templateId;
  HWND m_hParent;
  HWND m_hWnd = nullptr;
  bool m_useDefault = false;
};

// One entry of a message map. For WM_COMMAND entries `id` and `code` select the control and
// its notification; other messages match on `message` alone.
template <class T>
struct SMessageMapEntry {
  UINT message;
  UINT id;
  UINT code;
  INT_PTR (*invoke)(T& dialog);
};

namespace dialog_detail {
template <class>
struct HandlerTraits;
template <class C, class R>
struct HandlerTraits<R (C::*)()> {
  using Class = C;
  using Result = R;
};

template <auto Handler>
INT_PTR Invoke(typename HandlerTraits<decltype(Handler)>::Class& dialog) {
  if constexpr (std::is_void_v<typename HandlerTraits<decltype(Handler)>::Result>) {
    (dialog.*Handler)();
    return TRUE;
  } else {
    // Handle results (icons, cursors) are returned to the system as the message's value.
    return reinterpret_cast<INT_PTR>((dialog.*Handler)());
  }
}
}  // namespace dialog_detail

// A plain message routed to a handler taking no arguments.
template <auto Handler>
constexpr auto MapMessage(UINT message) {
  using C = typename dialog_detail::HandlerTraits<decltype(Handler)>::Class;
  return SMessageMapEntry<C>{message, 0, 0, &dialog_detail::Invoke<Handler>};
}

// A button click (WM_COMMAND, BN_CLICKED) of control `id`.
template <auto Handler>
constexpr auto MapClicked(UINT id) {
  using C = typename dialog_detail::HandlerTraits<decltype(Handler)>::Class;
  return SMessageMapEntry<C>{WM_COMMAND, id, BN_CLICKED, &dialog_detail::Invoke<Handler>};
}

template <class T, std::size_t N>
bool DispatchFromMap(T& dialog, const SMessageMapEntry<T> (&map)[N], UINT message, WPARAM wParam, INT_PTR* result) {
  for (const auto& entry : map) {
    if (entry.message != message) continue;
    if (message == WM_COMMAND && (entry.id != LOWORD(wParam) || entry.code != HIWORD(wParam))) continue;
    *result = entry.invoke(dialog);
    return true;
  }
  return false;
}

}  // namespace pellorin
