#include "report/module_guard.h"

#include "platform/win/win32.h"

#include <malloc.h>  // _resetstkoflw

#include <cfenv>
#include <cstdint>

namespace pellorin {

// mingw-w64's GCC has no __try/__except, so a fault is caught the way the compiler would have
// done it by hand. Before the call the guard marks where to come back to (__builtin_setjmp,
// GCC's own non-local jump, the one its SJLJ exceptions use). A vectored exception handler that
// sees a fault while a guard is active on the faulting thread does not let the exception travel
// on: it points the thread at ResumeAfterFault, which jumps back to the mark, and RunGuarded
// returns kFaulted.
//
// Not RtlCaptureContext: on x86 it describes the frame of its caller's caller, as if the caller
// had already returned (measured under Wine: the saved instruction pointer was in RunGuarded's
// caller), so coming back to it would skip RunGuarded altogether.
//
// Why the calling thread and not a worker: the module keeps running on the thread it has
// always run on (a module may create windows, or keep per-thread state, in one call and use
// them in the next), the dialog's thread never waits on another one, and the module's C++
// runtime keeps its per-thread exception state on the one thread it knows.
//
// Why a vectored handler: it is the one handler a module cannot replace (the unhandled-
// exception filter is one per process, and a crash-reporting module may well set its own), it
// needs no assembly for the frame-based handlers of either architecture, and it is called with
// the faulting thread's full context on both x86 and x64.
//
// What the fault leaves behind:
// - The stack between RunGuarded and the fault is abandoned, not unwound: no destructor or
//   cleanup of the module runs, because running the module's code after its fault is exactly
//   what must not happen. Its memory is below the stack pointer again and is reused.
// - Locks the module held stay held by this thread. Critical sections are recursive, so when
//   Crashpost takes the same lock later (the process heap's, say) it gets it instead of waiting
//   forever; what the lock guarded may be half-changed, which is the reason nothing of the
//   module is touched again.
// - On x86 the chain of frame-based handlers (fs:[0]) may still name records of the abandoned
//   frames; RunGuarded puts it back as it was before the call.
// - A stack overflow used up the guard page at the end of the stack; _resetstkoflw puts it
//   back, so that a later overflow is caught again instead of ending the process.
// - The floating-point control words (rounding, precision, masked exceptions) go back to what
//   they were before the call, whatever the module set.
//
// The price of seeing faults first: the handler runs before any __except of the module's own,
// so a module that provokes a fault on purpose and handles it itself (probing memory, say)
// fails the call too.

namespace {

struct SGuardFrame {
  // The stack ResumeAfterFault runs on: a little room inside RunGuarded's own frame, whatever the
  // fault left of the stack below it (after a stack overflow, nothing). First in the frame, so
  // that it grows away from the rest.
  unsigned char resumeStack[512];
  void* jump[5] = {};  // __builtin_setjmp's buffer
  std::fenv_t floatingPoint{};
  void* exceptionList = nullptr;
  SGuardFrame* outer = nullptr;
  volatile LONG faultCode = 0;  // set by the handler
};

DWORD g_frameSlot = TLS_OUT_OF_INDEXES;
INIT_ONCE g_installed = INIT_ONCE_STATIC_INIT;

// The faults of the processor: what a module does when it goes wrong. Exceptions raised on
// purpose (C++ throws, breakpoints, the debugger's) go their own way.
bool IsFault(DWORD code) {
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_STACK_OVERFLOW:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_FLT_DENORMAL_OPERAND:
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_INEXACT_RESULT:
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_FLT_OVERFLOW:
    case EXCEPTION_FLT_STACK_CHECK:
    case EXCEPTION_FLT_UNDERFLOW:
      return true;
    default:
      return false;
  }
}

// The head of the thread's chain of frame-based handlers, the first word of the thread's
// information block at fs:0. Only x86 keeps one; x64 finds its handlers through the unwind
// tables of the code.
void* ExceptionList() {
  void* list = nullptr;
#if defined(__i386__)
  asm volatile("movl %%fs:0, %0" : "=r"(list));
#endif
  return list;
}
void SetExceptionList([[maybe_unused]] void* list) {
#if defined(__i386__)
  asm volatile("movl %0, %%fs:0" : : "r"(list) : "memory");
#endif
}

[[noreturn]] void ResumeAfterFault() {
  auto* frame = static_cast<SGuardFrame*>(TlsGetValue(g_frameSlot));
  __builtin_longjmp(frame->jump, 1);
}

// The thread goes on at ResumeAfterFault, on the frame's own little stack, as if it had just
// been called there. The other registers do not matter: the jump back sets what RunGuarded needs.
void PointAtResume(CONTEXT* context, SGuardFrame* frame) {
  const auto top = reinterpret_cast<std::uintptr_t>(frame->resumeStack + sizeof frame->resumeStack) & ~std::uintptr_t{15};
#if defined(__x86_64__)
  // At a function's entry the stack is 8 past a multiple of 16 (the return address), with 32
  // bytes above that the callee may use for its register arguments.
  context->Rsp = top - 40;
  context->Rip = reinterpret_cast<DWORD64>(&ResumeAfterFault);
#else
  context->Esp = top - 4;  // where the return address would be
  context->Eip = reinterpret_cast<DWORD>(&ResumeAfterFault);
#endif
  // The module may have faulted in the middle of a string instruction that counts downwards;
  // every function expects the direction flag clear.
  context->EFlags &= ~DWORD{0x400};
}

LONG CALLBACK TakeFaultOfGuardedCall(EXCEPTION_POINTERS* info) {
  // TlsGetValue clears the thread's last error; an exception the handler passes on must find
  // it as it was.
  const DWORD lastError = GetLastError();
  auto* frame = static_cast<SGuardFrame*>(TlsGetValue(g_frameSlot));
  SetLastError(lastError);
  // A fault on another thread, or outside any guarded call, is none of ours.
  if (frame == nullptr || !IsFault(info->ExceptionRecord->ExceptionCode)) return EXCEPTION_CONTINUE_SEARCH;
  frame->faultCode = static_cast<LONG>(info->ExceptionRecord->ExceptionCode);
  PointAtResume(info->ContextRecord, frame);
  return EXCEPTION_CONTINUE_EXECUTION;
}

BOOL CALLBACK Install(PINIT_ONCE, PVOID, PVOID*) {
  g_frameSlot = TlsAlloc();
  if (g_frameSlot == TLS_OUT_OF_INDEXES) return FALSE;
  // First in line, before any handler a module adds later; kept for the life of the process.
  return AddVectoredExceptionHandler(1, &TakeFaultOfGuardedCall) != nullptr;
}

// Kept apart from RunGuarded, which a fault jumps back into: this frame may unwind for a C++
// exception, that one is only ever left by returning.
__attribute__((noinline)) bool CallCatchingExceptions(void (*call)(void*), void* argument) {
  try {
    call(argument);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

// Not inlined: the mark describes this function's own frame, which stays alive below the call
// and is where the thread comes back to.
__attribute__((noinline)) EGuardedCall RunGuarded(void (*call)(void*), void* argument) {
  if (!InitOnceExecuteOnce(&g_installed, &Install, nullptr, nullptr)) {
    // No handler, no protection: the call is still made, as it was before there was a guard.
    return CallCatchingExceptions(call, argument) ? EGuardedCall::kReturned : EGuardedCall::kThrew;
  }
  SGuardFrame frame;
  frame.outer = static_cast<SGuardFrame*>(TlsGetValue(g_frameSlot));
  frame.exceptionList = ExceptionList();
  std::fegetenv(&frame.floatingPoint);
  if (__builtin_setjmp(frame.jump) != 0) {
    // Back from ResumeAfterFault: the call faulted.
    SetExceptionList(frame.exceptionList);
    TlsSetValue(g_frameSlot, frame.outer);
    std::fesetenv(&frame.floatingPoint);
    if (static_cast<DWORD>(frame.faultCode) == EXCEPTION_STACK_OVERFLOW) _resetstkoflw();
    return EGuardedCall::kFaulted;
  }
  TlsSetValue(g_frameSlot, &frame);
  const bool returned = CallCatchingExceptions(call, argument);
  TlsSetValue(g_frameSlot, frame.outer);
  return returned ? EGuardedCall::kReturned : EGuardedCall::kThrew;
}

}  // namespace pellorin
