// Harrowick.dll, a stand-in for the maker's support module; not part of the system. It keeps
// the module contract (creation function under ordinal 1, module object, IReportMail) and,
// instead of sending, writes each report as an e-mail message file into "outbox" beside itself.
#include "platform/win/win32.h"

#include <oleauto.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "outside/debugger_setting.h"
#include "outside/fault_point.h"
#include "outside/journal.h"
#include "outside/mail_message.h"
#include "outside/module_base.h"
#include "outside/utf8.h"

using namespace pellorin;

namespace {

constexpr const char* kModule = "harrowick";

// Takes ownership of a BSTR handed over by the caller.
std::u16string TakeText(BSTR text) {
  if (text == nullptr) return {};
  std::u16string s(U(text), SysStringLen(text));
  SysFreeString(text);
  return s;
}

std::string RfcDate(const SYSTEMTIME& t) {
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char text[40];
  std::snprintf(text, sizeof text, "%s, %02u %s %04u %02u:%02u:%02u +0000", kDays[t.wDayOfWeek % 7], t.wDay,
                kMonths[(t.wMonth + 11) % 12], t.wYear, t.wHour, t.wMinute, t.wSecond);
  return text;
}

// Writes the message under a temporary name and renames it when it is complete, so the outbox
// never holds half a report. Returns the file's name, or an empty string when it failed.
std::wstring WriteToOutbox(const SMailMessage& message, const std::wstring& stem) {
  const std::wstring folder = ThisModuleFolder();
  if (folder.empty()) return {};
  const std::wstring outbox = folder + L"\\outbox";
  CreateDirectoryW(outbox.c_str(), nullptr);
  const std::wstring finalPath = outbox + L"\\" + stem + L".eml";
  const std::wstring partPath = finalPath + L".part";
  const std::string bytes = FormatMailMessage(message);

  HANDLE file = CreateFileW(partPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  DWORD written = 0;
  const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                  written == bytes.size() && FlushFileBuffers(file);
  CloseHandle(file);
  if (!ok || !MoveFileExW(partPath.c_str(), finalPath.c_str(), MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(partPath.c_str());
    return {};
  }
  return stem + L".eml";
}

class CReportMail final : public TRefCounted<IReportMail> {
 public:
  CReportMail() : TRefCounted(kModule, "IReportMail") {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IReportMail) return E_NOINTERFACE;
    AddRef();
    *out = static_cast<IReportMail*>(this);
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE SetRecipient(BSTR recipient) override {
    FaultPoint(kModule, "IReportMail.SetRecipient");
    m_message.recipient = TakeText(recipient);
    WriteJournal(kModule, "IReportMail.SetRecipient", JournalText(m_message.recipient));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Reserved4() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Reserved5() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Reserved6() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetBody(BSTR body) override {
    FaultPoint(kModule, "IReportMail.SetBody");
    m_message.body = TakeText(body);
    WriteJournal(kModule, "IReportMail.SetBody", JournalText(m_message.body));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetSubject(BSTR subject) override {
    FaultPoint(kModule, "IReportMail.SetSubject");
    m_message.subject = TakeText(subject);
    WriteJournal(kModule, "IReportMail.SetSubject", JournalText(m_message.subject));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDebuggerDefault(LONG* isDefault) override {
    FaultPoint(kModule, "IReportMail.GetDebuggerDefault");
    if (isDefault == nullptr) return E_POINTER;
    *isDefault = IsDrWatsonTheDefaultDebugger() ? 1 : 0;
    WriteJournal(kModule, "IReportMail.GetDebuggerDefault", std::to_string(*isDefault));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetDebuggerDefault(LONG makeDefault) override {
    FaultPoint(kModule, "IReportMail.SetDebuggerDefault");
    const LSTATUS s = makeDefault != 0 ? MakeDrWatsonTheDefaultDebugger() : StopDrWatsonAsTheDefaultDebugger();
    WriteJournal(kModule, "IReportMail.SetDebuggerDefault",
                 std::to_string(makeDefault) + (s == ERROR_SUCCESS ? "" : " failed " + std::to_string(s)));
    return HRESULT_FROM_WIN32(s);
  }
  HRESULT STDMETHODCALLTYPE Send(LONG flags) override {
    FaultPoint(kModule, "IReportMail.Send");
    static std::atomic<unsigned> sequence{0};
    SYSTEMTIME now{};
    GetSystemTime(&now);
    wchar_t stem[96];
    std::swprintf(stem, 96, L"report-%04u%02u%02uT%02u%02u%02u-%lu-%u", now.wYear, now.wMonth, now.wDay, now.wHour,
                  now.wMinute, now.wSecond, GetCurrentProcessId(), ++sequence);
    m_message.date = RfcDate(now);
    m_message.messageId = Utf8(std::u16string(U(stem))) + "@crashpost.trumvale.invalid";
    // Everything is on disk before returning: the caller unloads us right after.
    const std::wstring file = WriteToOutbox(m_message, stem);
    WriteJournal(kModule, "IReportMail.Send",
                 std::to_string(flags) + " " + (file.empty() ? "failed" : "outbox\\" + Utf8(U(file.c_str()))));
    return file.empty() ? E_FAIL : S_OK;
  }

 private:
  SMailMessage m_message;
};

}  // namespace

extern "C" IModuleObject* WINAPI CreateModuleObject() {
  FaultPoint(kModule, "create");
  WriteJournal(kModule, "create");
  return new TModuleObject<CReportMail>(kModule, IID_IReportMail, "IReportMail");
}

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID reserved) {
  return HandleDllMain(kModule, self, reason, reserved);
}
