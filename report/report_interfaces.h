// What Crashpost asks of the maker's two modules, Harrowick.dll (support) and Quenlop.dll
// (configuration): our own declarations of their binary contract. Only the table positions,
// arguments and identifiers are fixed; every slot keeps its place even where we never call it.
#pragma once

#include "platform/win/win32.h"

#include <unknwn.h>

namespace pellorin {

// The creation function exported under ordinal 1 (no name): a new module object, or null.
struct IModuleObject;
using CreateModuleObjectFn = IModuleObject*(WINAPI*)();
inline constexpr WORD kCreateModuleObjectOrdinal = 1;

struct IModuleObject : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Reserved3() = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved4() = 0;
  // Called once, right after creation; its result is not used.
  virtual HRESULT STDMETHODCALLTYPE Initialize() = 0;
};

// {451F7B7D-D476-429B-ACE1-9BE899C97B2B}
inline constexpr IID IID_IReportMail = {
    0x451F7B7D, 0xD476, 0x429B, {0xAC, 0xE1, 0x9B, 0xE8, 0x99, 0xC9, 0x7B, 0x2B}};

// Every BSTR handed over belongs to the module from then on.
struct IReportMail : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SetRecipient(BSTR recipient) = 0;  // 3
  virtual HRESULT STDMETHODCALLTYPE Reserved4() = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved5() = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved6() = 0;
  virtual HRESULT STDMETHODCALLTYPE SetBody(BSTR body) = 0;                 // 7
  virtual HRESULT STDMETHODCALLTYPE SetSubject(BSTR subject) = 0;           // 8
  // Sets *isDefault to 1 when Dr. Watson is the system's default debugger, else to 0.
  virtual HRESULT STDMETHODCALLTYPE GetDebuggerDefault(LONG* isDefault) = 0;  // 9
  // 1 makes Dr. Watson the default debugger, 0 stops that.
  virtual HRESULT STDMETHODCALLTYPE SetDebuggerDefault(LONG makeDefault) = 0;  // 10
  // Crashpost passes 1 and unloads the module soon after this returns.
  virtual HRESULT STDMETHODCALLTYPE Send(LONG flags) = 0;  // 11
};

// {92EA0EEC-099E-4DB2-A8F4-F79E761039E8}
inline constexpr IID IID_IConfigReader = {
    0x92EA0EEC, 0x099E, 0x4DB2, {0xA8, 0xF4, 0xF7, 0x9E, 0x76, 0x10, 0x39, 0xE8}};

struct IConfigReader : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Reserved3() = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved4() = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved5() = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved6() = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved7() = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved8() = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved9() = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved10() = 0;
  // Writes the value of key in section into buffer as NUL-terminated text; the two last
  // arguments are always 0 from Crashpost.
  virtual HRESULT STDMETHODCALLTYPE GetValue(const wchar_t* section, const wchar_t* key, wchar_t* buffer,
                                             LONG capacity, LONG reserved1, LONG reserved2) = 0;  // 11
};

inline constexpr const wchar_t* kSupportModuleFile = L"\\Harrowick.dll";
inline constexpr const wchar_t* kConfigModuleFile = L"\\Quenlop.dll";

}  // namespace pellorin
