// What both stand-in modules share: reference counting with a journal line per release, a
// count of live objects (reported when the module is unloaded), and the module's own folder.
#pragma once

#include <atomic>
#include <string>

#include "outside/fault_point.h"
#include "outside/journal.h"
#include "report/report_interfaces.h"
#include "platform/win/win32.h"

// Set by each module's DllMain.
extern HMODULE g_thisModule;
extern std::atomic<long> g_liveObjects;

// The folder of this module (not of the program), without a trailing backslash.
std::wstring ThisModuleFolder();

// Logs the unload (with the objects still alive) when the module is freed; at process exit
// without a FreeLibrary the line says so instead.
BOOL HandleDllMain(const char* module, HMODULE self, DWORD reason, LPVOID reserved);

// IUnknown for one interface `I` of object `Self`, journalled under `module`/`name`.
template <class I>
class TRefCounted : public I {
 public:
  TRefCounted(const char* module, const char* name) : m_module(module), m_name(name) { ++g_liveObjects; }
  virtual ~TRefCounted() { --g_liveObjects; }

  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++m_refs); }
  ULONG STDMETHODCALLTYPE Release() override {
    FaultPoint(m_module, (std::string(m_name) + ".Release").c_str());
    const long left = --m_refs;
    WriteJournal(m_module, std::string(m_name) + ".Release", std::to_string(left));
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

 protected:
  const char* m_module;
  const char* m_name;

 private:
  std::atomic<long> m_refs{1};
};

// The module object of both modules: Initialize, and QueryInterface that hands out a new
// `Service` object for `serviceIid`.
template <class Service>
class TModuleObject final : public TRefCounted<pellorin::IModuleObject> {
 public:
  TModuleObject(const char* module, const IID& serviceIid, const char* serviceName)
      : TRefCounted(module, "IModuleObject"), m_serviceIid(serviceIid), m_serviceName(serviceName) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    FaultPoint(m_module, "IModuleObject.QueryInterface");
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (iid == IID_IUnknown) {
      AddRef();
      *out = static_cast<IUnknown*>(this);
      WriteJournal(m_module, "IModuleObject.QueryInterface", "IUnknown");
      return S_OK;
    }
    if (iid == m_serviceIid) {
      *out = new Service();
      WriteJournal(m_module, "IModuleObject.QueryInterface", m_serviceName);
      return S_OK;
    }
    WriteJournal(m_module, "IModuleObject.QueryInterface", "unknown -> E_NOINTERFACE");
    return E_NOINTERFACE;
  }
  HRESULT STDMETHODCALLTYPE Reserved3() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Reserved4() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Initialize() override {
    FaultPoint(m_module, "IModuleObject.Initialize");
    WriteJournal(m_module, "IModuleObject.Initialize");
    return S_OK;
  }

 private:
  IID m_serviceIid;
  const char* m_serviceName;
};
