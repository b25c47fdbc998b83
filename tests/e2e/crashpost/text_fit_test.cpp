// Crashpost's texts at one display scale: every visible static text and button of its dialog
// must show its text whole. text_fit.sh sets the prefix's DPI and runs this once per scale; the
// texts are measured in Crashpost's own process by the text probe (text_probe.h).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "report/crashpost_resource.h"
#include "tests/e2e/crashpost/crashpost_driver.h"
#include "tests/e2e/crashpost/text_probe.h"

using namespace pellorin;

namespace {

int g_dpi = 0;
std::wstring g_probe;

struct SModuleFreer {
  void operator()(HMODULE module) const { FreeLibrary(module); }
};
using ScopedModule = std::unique_ptr<std::remove_pointer_t<HMODULE>, SModuleFreer>;
struct SHandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using ScopedHandle = std::unique_ptr<void, SHandleCloser>;
struct SViewUnmapper {
  void operator()(void* view) const { UnmapViewOfFile(view); }
};
using ScopedView = std::unique_ptr<void, SViewUnmapper>;
struct SHookRemover {
  void operator()(HHOOK hook) const { UnhookWindowsHookEx(hook); }
};
using ScopedHook = std::unique_ptr<std::remove_pointer_t<HHOOK>, SHookRemover>;

ScopedModule LoadProbe() { return ScopedModule(LoadLibraryW(g_probe.c_str())); }

template <class Function>
Function Entry(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The probe's record of another process's dialog: the probe is hooked into the dialog's thread
// and measures there when the dialog gets the probe's message; nothing when it did not answer.
std::optional<STextProbeRecord> ProbeOtherProcess(HWND dialog) {
  const ScopedModule probe = LoadProbe();
  if (!probe) return std::nullopt;
  auto hookProc = Entry<TextProbeHookProc>(probe.get(), "TextProbeHook");
  if (hookProc == nullptr) return std::nullopt;
  const DWORD number = GetCurrentProcessId();
  const std::wstring name = kProbeMemoryPrefix + std::to_wstring(number);
  const ScopedHandle memory(
      CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(STextProbeRecord), name.c_str()));
  if (!memory) return std::nullopt;
  const ScopedView view(MapViewOfFile(memory.get(), FILE_MAP_ALL_ACCESS, 0, 0, sizeof(STextProbeRecord)));
  if (!view) return std::nullopt;
  auto* shared = static_cast<STextProbeRecord*>(view.get());
  shared->count = -1;
  const ScopedHook hook(SetWindowsHookExW(WH_CALLWNDPROC, hookProc, probe.get(),
                                          GetWindowThreadProcessId(dialog, nullptr)));
  if (!hook) return std::nullopt;
  DWORD_PTR ignored = 0;
  // Sent: the hook has run, and the record is whole, once this returns.
  SendMessageTimeoutW(dialog, RegisterWindowMessageW(kProbeMessageName), number, 0, SMTO_NORMAL, 20000, &ignored);
  if (shared->count < 0) return std::nullopt;
  return *shared;
}

const char* LayoutName(ETextLayout layout) {
  switch (layout) {
    case ETextLayout::kOneLine: return "on one line";
    case ETextLayout::kWrapped: return "wrapped at its width";
    case ETextLayout::kUnknown: break;
  }
  return "by no rule";
}

std::string Describe(const STextMeasure& m) {
  return Utf8Of(m.className) + " " + (m.id == 0xFFFF ? std::string("(no id)") : std::to_string(m.id)) + " \"" +
         Utf8Of(m.text) + "\"";
}

std::string Size(SIZE s) { return std::to_string(s.cx) + " x " + std::to_string(s.cy) + " px"; }

bool Fits(const STextMeasure& m) {
  return m.layout != ETextLayout::kUnknown && m.needed.cx <= m.available.cx && m.needed.cy <= m.available.cy;
}

// One failure per text that does not fit, naming the control and the scale; every measure is
// printed, so a run at each scale shows how much room each text has.
void ExpectEveryTextFits(const STextProbeRecord& record, int dpi) {
  const int capacity = static_cast<int>(sizeof record.controls / sizeof record.controls[0]);
  ASSERT_LE(record.count, capacity) << "more text controls than the probe's record holds";
  std::printf("%d DPI, font \"%s\", %d px high\n", record.logPixels, Utf8Of(record.fontFace).c_str(),
              record.fontHeight);
  for (int i = 0; i < record.count; ++i) {
    const STextMeasure& m = record.controls[i];
    std::printf("  %-60s needs %-16s has %-16s %s\n", Describe(m).c_str(), Size(m.needed).c_str(),
                Size(m.available).c_str(), LayoutName(m.layout));
    EXPECT_TRUE(Fits(m)) << Describe(m) << " at " << dpi << " DPI: its text needs " << Size(m.needed) << " "
                         << LayoutName(m.layout) << ", the control has " << Size(m.available);
  }
}

TEST(TextFit, EveryVisibleTextOfTheDialogIsWhole) {
  CCrashpostRun run("TextFit", SAppFolder{});
  ASSERT_TRUE(run.Start(L"")) << "Crashpost did not start";
  ASSERT_NE(run.WaitForDialog(), nullptr) << "no dialog";
  const std::optional<STextProbeRecord> record = ProbeOtherProcess(run.Dialog());
  ASSERT_TRUE(record.has_value()) << "the probe gave no measures from Crashpost's process";
  // A scale the prefix did not take would pass for another one.
  EXPECT_EQ(record->logPixels, g_dpi) << "Crashpost runs at another DPI than the prefix was set to";
  // The two labels, three buttons: a probe that found less measured nothing of use.
  EXPECT_EQ(record->count, 5);
  ExpectEveryTextFits(*record, g_dpi);
  run.Click(IDCANCEL);
  EXPECT_TRUE(run.WaitForExit()) << "Crashpost did not end";
}

// The probe on controls made here, at sizes that cut their texts and sizes that hold them.
struct SPlanted {
  const wchar_t* className;
  DWORD style;
  const wchar_t* text;
  int width, height;  // in lines of the font: width in multiples of its height
  bool fits;
};

TEST(TextFit, ProbeTellsCutTextsFromWholeOnes) {
  const wchar_t* label = L"填写问题描述:";
  const wchar_t* apology = L"程序遇到问题，我们对此引起的不便表示抱歉。我们已经产生了一个关于此错误的报告,我们希望您选择发送此报告给我们以帮助改善Pellorin的质量。";
  const std::vector<SPlanted> rows = {
      {L"Static", SS_LEFT, label, 4, 1, false},  // wraps, and the second line is out of sight
      {L"Static", SS_LEFT, label, 12, 1, true},
      {L"Static", SS_LEFT, apology, 20, 2, false},  // too few lines
      {L"Static", SS_LEFT, apology, 20, 8, true},
      {L"Button", BS_PUSHBUTTON, L"错误日志", 3, 2, false},
      {L"Button", BS_DEFPUSHBUTTON, L"错误日志", 8, 2, true},
      {L"Button", BS_AUTOCHECKBOX, L" 程序信息", 12, 2, false},  // visible, and no rule measures it
  };
  HWND parent = CreateWindowExW(0, L"Static", L"", WS_POPUP | WS_VISIBLE, 0, 0, 900, 900, nullptr, nullptr,
                                nullptr, nullptr);
  ASSERT_NE(parent, nullptr);
  HDC screen = GetDC(nullptr);
  HFONT font = CreateFontW(-MulDiv(9, GetDeviceCaps(screen, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                           FALSE, DEFAULT_CHARSET, 0, 0, PROOF_QUALITY, FF_DONTCARE, L"Microsoft Sans Serif");
  ReleaseDC(nullptr, screen);
  TEXTMETRICW metrics{};
  HDC dc = GetDC(parent);
  HGDIOBJ old = SelectObject(dc, font);
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(parent, dc);
  const int line = metrics.tmHeight;
  int y = 0;
  for (const SPlanted& row : rows) {
    HWND control = CreateWindowExW(0, row.className, row.text, WS_CHILD | WS_VISIBLE | row.style, 0, y,
                                   row.width * line, row.height * line, parent, nullptr, nullptr, nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    y += row.height * line;
  }
  // Hidden controls are not measured, however cut.
  CreateWindowExW(0, L"Static", label, WS_CHILD | SS_LEFT, 0, y, 1, 1, parent, nullptr, nullptr, nullptr);

  const ScopedModule probe = LoadProbe();
  ASSERT_TRUE(probe) << "cannot load the probe " << Utf8Of(g_probe);
  auto measure = Entry<MeasureDialogTextsProc>(probe.get(), "MeasureDialogTexts");
  ASSERT_NE(measure, nullptr);
  auto record = std::make_unique<STextProbeRecord>();
  measure(parent, record.get());
  ASSERT_EQ(record->count, static_cast<int>(rows.size()));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const STextMeasure& m = record->controls[i];
    EXPECT_EQ(Fits(m), rows[i].fits) << "row " << i << ": " << Describe(m) << " needs " << Size(m.needed)
                                     << " " << LayoutName(m.layout) << ", has " << Size(m.available);
  }
  DestroyWindow(parent);
  DeleteObject(font);
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc != 6 || std::atoi(argv[1]) <= 0) {
    std::fprintf(stderr, "usage: crashpost_text_fit DPI CRASHPOST.EXE HARROWICK.DLL QUENLOP.DLL TEXT_PROBE.DLL\n");
    return 2;
  }
  g_dpi = std::atoi(argv[1]);
  g_paths.crashpost = WindowsPath(argv[2]);
  g_paths.harrowick = WindowsPath(argv[3]);
  g_paths.quenlop = WindowsPath(argv[4]);
  g_probe = WindowsPath(argv[5]);
  return RUN_ALL_TESTS();
}
