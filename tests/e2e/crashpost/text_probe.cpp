// The text probe DLL (text_probe.h): runs in the process that owns the dialog.
#include "tests/e2e/crashpost/text_probe.h"

#include <string>

extern "C" void WINAPI MeasureDialogTexts(HWND dialog, STextProbeRecord* record);

namespace {

std::wstring TextOf(HWND control) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

bool IsClass(HWND control, const wchar_t* name) {
  wchar_t actual[32] = {};
  GetClassNameW(control, actual, 32);
  return lstrcmpiW(actual, name) == 0;
}

// The box DrawTextW gives the text in the control's own font and on a DC of the control;
// `width` bounds the lines when the format wraps.
SIZE Extent(HWND control, const std::wstring& text, UINT format, LONG width) {
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  HDC dc = GetDC(control);
  // A control without a font of its own draws with the system font.
  HGDIOBJ old = SelectObject(dc, font != nullptr ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
  RECT box{0, 0, width, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, format | DT_CALCRECT);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return {box.right - box.left, box.bottom - box.top};
}

// A static text control lays its text out with DrawTextW, the wrapping kinds breaking lines at
// the control's width. One with room for one line only shows the first line of the wrapped text,
// so there the whole text must fit on that line.
bool MeasureStatic(HWND control, LONG style, const RECT& client, const std::wstring& text, STextMeasure& out) {
  switch (style & SS_TYPEMASK) {
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
      break;
    case SS_LEFTNOWORDWRAP:
    case SS_SIMPLE:
      out.layout = ETextLayout::kUnknown;  // text, but laid out without wrapping: no rule yet
      return true;
    default:
      return false;  // icons, pictures, frames, owner-drawn: no text of ours to cut
  }
  UINT format = DT_EXPANDTABS | DT_WORDBREAK;
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  out.available = {client.right, client.bottom};
  const SIZE line = Extent(control, text, (format & ~DT_WORDBREAK) | DT_SINGLELINE, 0);
  if (client.bottom < 2 * line.cy) {
    out.layout = ETextLayout::kOneLine;
    out.needed = line;
  } else {
    out.layout = ETextLayout::kWrapped;
    out.needed = Extent(control, text, format, client.right);
  }
  return true;
}

// A push button centres its text on one line in its client rectangle. Its frame is drawn inside
// that rectangle too, but is not taken off: a glyph's cell is wider than its ink, and at 120 DPI
// the cells of "错误日志" reach the frame line on both sides while every glyph shows whole
// (looked at in a screenshot under Wine).
void MeasureButton(HWND control, LONG style, const RECT& client, const std::wstring& text, STextMeasure& out) {
  const LONG kind = style & BS_TYPEMASK;
  if ((kind != BS_PUSHBUTTON && kind != BS_DEFPUSHBUTTON) || (style & BS_MULTILINE)) {
    out.layout = ETextLayout::kUnknown;  // check boxes, radio buttons, group boxes: no rule yet
    return;
  }
  out.layout = ETextLayout::kOneLine;
  out.available = {client.right, client.bottom};
  out.needed = Extent(control, text, DT_SINGLELINE, 0);
}

// False for controls whose text is not ours to fit (edits hold what the user types) or that
// show none.
bool Measure(HWND control, STextMeasure& out) {
  const std::wstring text = TextOf(control);
  if (text.empty()) return false;
  out = {};
  out.id = GetDlgCtrlID(control) & 0xFFFF;
  GetClassNameW(control, out.className, 32);
  lstrcpynW(out.text, text.c_str(), 256);
  const LONG style = GetWindowLongW(control, GWL_STYLE);
  RECT client{};
  GetClientRect(control, &client);
  if (IsClass(control, L"Static")) return MeasureStatic(control, style, client, text, out);
  if (IsClass(control, L"Button")) {
    MeasureButton(control, style, client, text, out);
    return true;
  }
  return false;
}

void WriteRecord(HWND dialog, WPARAM number) {
  const std::wstring name = kProbeMemoryPrefix + std::to_wstring(number);
  HANDLE memory = OpenFileMappingW(FILE_MAP_WRITE, FALSE, name.c_str());
  if (memory == nullptr) return;
  if (void* view = MapViewOfFile(memory, FILE_MAP_WRITE, 0, 0, sizeof(STextProbeRecord))) {
    MeasureDialogTexts(dialog, static_cast<STextProbeRecord*>(view));
    UnmapViewOfFile(view);
  }
  CloseHandle(memory);
}

}  // namespace

extern "C" void WINAPI MeasureDialogTexts(HWND dialog, STextProbeRecord* record) {
  *record = {};
  HDC dc = GetDC(dialog);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(dialog, WM_GETFONT, 0, 0)));
  record->logPixels = GetDeviceCaps(dc, LOGPIXELSY);
  GetTextFaceW(dc, LF_FACESIZE, record->fontFace);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  record->fontHeight = metrics.tmHeight;
  SelectObject(dc, old);
  ReleaseDC(dialog, dc);

  int count = 0;
  const int capacity = static_cast<int>(sizeof record->controls / sizeof record->controls[0]);
  STextMeasure spare{};
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    // Past the record's room the controls are still counted, so the reader sees it is short.
    if (IsWindowVisible(child) && Measure(child, count < capacity ? record->controls[count] : spare)) ++count;
  }
  record->count = count;
}

extern "C" LRESULT CALLBACK TextProbeHook(int code, WPARAM wParam, LPARAM lParam) {
  static const UINT message = RegisterWindowMessageW(kProbeMessageName);
  if (code == HC_ACTION) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (call->message == message) WriteRecord(call->hwnd, call->wParam);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
