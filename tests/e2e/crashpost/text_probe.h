// The text probe: a DLL that measures the texts of a dialog's controls inside the process that
// owns the dialog, with each control's own font, and the record it hands back.
//
// Why inside that process: the font a control draws with is a GDI object of its own process
// (WM_GETFONT hands out a handle that means nothing, or another font, anywhere else), and
// rebuilding "the same" font from the template elsewhere would only test our guess of how the
// dialog manager makes it. So the driver hooks the dialog's thread (WH_CALLWNDPROC with this DLL,
// which the system then loads into that process) and sends the dialog kProbeMessageName; the
// hook measures there and writes the record into the shared memory kProbeMemoryPrefix + the
// number the message carries in wParam. When SendMessage returns, the record is complete.
#pragma once

#include "platform/win/win32.h"

// How the control lays out its text, and so what "fits" means for it.
enum class ETextLayout : int {
  kOneLine,  // a static with room for one line, or a push button: the text on one line
  kWrapped,  // a static of several lines: the text wrapped at the control's width, as it draws
  kUnknown,  // a visible text control of a kind no rule here measures: it cannot pass
};

struct STextMeasure {
  int id;  // the control id (0xFFFF for the dialog manager's "no id")
  wchar_t className[32];
  wchar_t text[256];  // cut to fit, always ended
  ETextLayout layout;
  SIZE available;  // where the control draws its text, in pixels
  SIZE needed;     // what the text takes, laid out as the control lays it out
};

struct STextProbeRecord {
  int logPixels;                  // the DPI the dialog's process runs at
  wchar_t fontFace[LF_FACESIZE];  // the face the dialog's font resolved to
  int fontHeight;                 // its character height in pixels (tmHeight)
  int count;                      // measured controls, also those past the room of `controls`
  STextMeasure controls[32];
};

inline constexpr const wchar_t* kProbeMessageName = L"Pellorin.TextProbe.Measure";
inline constexpr const wchar_t* kProbeMemoryPrefix = L"Local\\Pellorin.TextProbe.";

// Exported by the probe DLL under these names (text_probe.def).
using TextProbeHookProc = LRESULT(CALLBACK*)(int code, WPARAM wParam, LPARAM lParam);
// Measures every visible static text and button of the dialog; callable in the caller's own
// process too, for dialogs the caller made itself.
using MeasureDialogTextsProc = void(WINAPI*)(HWND dialog, STextProbeRecord* record);
