// Quenlop.dll, a stand-in for the maker's configuration module; not part of the system. It
// keeps the module contract (creation function under ordinal 1, module object, IConfigReader)
// and reads its values from Quenlop.ini beside itself.
#include <string>

#include "outside/fault_point.h"
#include "outside/journal.h"
#include "outside/module_base.h"

using namespace pellorin;

namespace {

constexpr const char* kModule = "quenlop";

class CConfigReader final : public TRefCounted<IConfigReader> {
 public:
  CConfigReader() : TRefCounted(kModule, "IConfigReader") {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IConfigReader) return E_NOINTERFACE;
    AddRef();
    *out = static_cast<IConfigReader*>(this);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Reserved3() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Reserved4() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Reserved5() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Reserved6() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Reserved7() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Reserved8() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Reserved9() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Reserved10() override { return E_NOTIMPL; }

  HRESULT STDMETHODCALLTYPE GetValue(const wchar_t* section, const wchar_t* key, wchar_t* buffer, LONG capacity,
                                     LONG, LONG) override {
    FaultPoint(kModule, "IConfigReader.GetValue");
    if (section == nullptr || key == nullptr || buffer == nullptr || capacity <= 0) return E_INVALIDARG;
    buffer[0] = L'\0';
    const std::wstring folder = ThisModuleFolder();
    if (!folder.empty()) {
      const std::wstring ini = folder + L"\\Quenlop.ini";
      GetPrivateProfileStringW(section, key, L"", buffer, static_cast<DWORD>(capacity), ini.c_str());
    }
    WriteJournal(kModule, "IConfigReader.GetValue",
                 JournalText(U(section)) + " " + JournalText(U(key)) + " " + JournalText(U(buffer)));
    return S_OK;
  }
};

}  // namespace

extern "C" IModuleObject* WINAPI CreateModuleObject() {
  FaultPoint(kModule, "create");
  WriteJournal(kModule, "create");
  return new TModuleObject<CConfigReader>(kModule, IID_IConfigReader, "IConfigReader");
}

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID reserved) {
  return HandleDllMain(kModule, self, reason, reserved);
}
