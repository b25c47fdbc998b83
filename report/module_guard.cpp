#include "report/module_guard.h"

#include "platform/win/win32.h"

#include <malloc.h>  // _resetstkoflw

#include <cfenv>

namespace pellorin {

// mingw-w64's GCC has no __try/__except, so the guard puts a frame-based handler around the
// call by hand, in the form the system's dispatcher asks every frame of the stack:
// - x64 finds a frame's handler in the unwind data of its code. CallInGuardFrame below is a few
//   instructions of assembly whose unwind data names TakeWhatReachedTheGuard.
// - x86 keeps a chain of handler records on the stack, its head at fs:0. RunGuarded pushes a
//   record of its own around the call.
// The dispatcher asks the frames from the innermost outwards, so every handler of the module's
// own (its __except, its catch, a system function's own, such as IsBadReadPtr's, or a guard of
// ours further in) sees the exception first. What reaches the guard's frame is what nothing
// inside the call took: the call has failed, whatever the code.
//
// Coming back: before the call the guard marks its place (__builtin_setjmp, GCC's own non-local
// jump); the handler jumps back to the mark, from inside the dispatcher, and RunGuarded reports
// the call as failed.
//
// The frames between the guard and the exception are abandoned, not unwound: the handler never
// calls RtlUnwind, as __except would. Unwinding would run the module's cleanup code (its
// __finally blocks, its destructors) after its fault, on the state the fault left, and running
// the module's code after its fault is what the guard is there to prevent: the module is not
// called again either, nor released, nor unloaded. A fault inside such a cleanup would moreover
// be an exception inside the unwind, which the guard would have to untangle. So:
// - The module's locks stay held, by this thread. Critical sections are recursive, so when
//   Crashpost takes the same lock later (the process heap's, say) it gets it instead of waiting
//   forever; what the lock guarded may be half-changed, which is the reason nothing of the module
//   is touched again.
// - Our own frames between the guard and the module are abandoned too: the callables that go
//   through the guard own nothing that needs destroying.
// - The abandoned stack is below the stack pointer again and is reused.
//
// No vectored handler: one acts before any handler of the module's, and so seized what the
// module meant to handle itself (a module probing memory under its own __except failed its
// call). Everything it could see reaches a frame handler as well, a stack overflow included
// (measured under Wine, x64 and x86: the dispatcher runs on what the guard page left, and the
// frame walk back to the guard fits there). What neither can take is an exception the
// dispatcher cannot carry to the guard's frame, and for that the report is on disk before the
// call (CCrashpostDlg::SendReport).
//
// Why the calling thread and not a worker: the module keeps running on the thread it has
// always run on (a module may create windows, or keep per-thread state, in one call and use
// them in the next), the dialog's thread never waits on another one, and the module's C++
// runtime keeps its per-thread exception state on the one thread it knows.

namespace {

struct SGuardFrame {
#if defined(__i386__)
  // First, so that the handler, which is given the record, finds the frame at the same address.
  EXCEPTION_REGISTRATION_RECORD record;
#endif
  void* jump[5] = {};  // __builtin_setjmp's buffer
  EXCEPTION_REGISTRATION_RECORD* exceptionList = nullptr;  // the chain before the call
  std::fenv_t floatingPoint{};
  volatile DWORD code = 0;  // set by the handler
};

// The head of the thread's chain of handler records, the first word of the thread's
// information block (fs:0 on x86, gs:0 on x64). x64 finds its handlers in the unwind data of the
// code and the system leaves the chain alone, but Wine's dispatcher links records there on x64
// too: measured, two jumps back over them and the third exception hung. The records the jump
// back abandons leave the chain with their frames.
EXCEPTION_REGISTRATION_RECORD* ExceptionList() {
  EXCEPTION_REGISTRATION_RECORD* list = nullptr;
#if defined(__x86_64__)
  asm volatile("movq %%gs:0, %0" : "=r"(list));
#else
  asm volatile("movl %%fs:0, %0" : "=r"(list));
#endif
  return list;
}
void SetExceptionList(EXCEPTION_REGISTRATION_RECORD* list) {
#if defined(__x86_64__)
  asm volatile("movq %0, %%gs:0" : : "r"(list) : "memory");
#else
  asm volatile("movl %0, %%fs:0" : : "r"(list) : "memory");
#endif
}

// Back to the mark, with the code of what reached the guard.
[[noreturn]] void ReturnToMark(SGuardFrame* frame, DWORD code) {
  frame->code = code;
  __builtin_longjmp(frame->jump, 1);
}

}  // namespace

#if defined(__x86_64__)

extern "C" {
// Calls call(argument) in a frame whose unwind data names TakeWhatReachedTheGuard; `frame` is
// kept at 32 bytes above the frame's stack pointer, where the handler finds it.
void pellorin_CallInGuardFrame(void (*call)(void*), void* argument, SGuardFrame* frame);

// Asked by the dispatcher, with the frame's stack pointer as `establisherFrame`, for whatever
// nothing further in took. Only for dispatching: the unwind data does not ask it to unwind.
EXCEPTION_DISPOSITION pellorin_TakeWhatReachedTheGuard(EXCEPTION_RECORD* record, void* establisherFrame, CONTEXT*,
                                                       void*) {
  if (IS_UNWINDING(record->ExceptionFlags)) return ExceptionContinueSearch;
  ReturnToMark(*reinterpret_cast<SGuardFrame**>(static_cast<char*>(establisherFrame) + 32), record->ExceptionCode);
}
}

// 40 bytes of frame: the 32 the callee may use for its register arguments, and the guard frame's
// address; with the return address that keeps the stack 16-aligned at the call. The nop keeps the
// return address off the epilogue: the dispatcher takes an address on an `add rsp; ret` for one
// inside the epilogue, and asks no handler there.
asm(R"(
    .text
    .p2align 4
    .globl pellorin_CallInGuardFrame
    .def pellorin_CallInGuardFrame; .scl 2; .type 32; .endef
    .seh_proc pellorin_CallInGuardFrame
pellorin_CallInGuardFrame:
    subq $40, %rsp
    .seh_stackalloc 40
    .seh_endprologue
    movq %r8, 32(%rsp)
    movq %rcx, %rax
    movq %rdx, %rcx
    call *%rax
    nop
    addq $40, %rsp
    ret
    .seh_handler pellorin_TakeWhatReachedTheGuard, @except
    .seh_endproc
)");

namespace {
// A C++ exception travels through the dispatcher here, GCC's as code 0x20474343, and reaches the
// guard as any other exception. No catch of ours takes it first: catching an exception a
// module's runtime made would run the module's code to destroy it.
bool CallInGuardFrame(void (*call)(void*), void* argument, SGuardFrame& frame) {
  pellorin_CallInGuardFrame(call, argument, &frame);
  return true;
}
}  // namespace

#elif defined(__i386__)

namespace {

// The record's handler; `establisherFrame` is the record itself.
EXCEPTION_DISPOSITION NTAPI TakeWhatReachedTheGuard(EXCEPTION_RECORD* record, void* establisherFrame, CONTEXT*, void*) {
  if (IS_UNWINDING(record->ExceptionFlags)) return ExceptionContinueSearch;
  ReturnToMark(static_cast<SGuardFrame*>(establisherFrame), record->ExceptionCode);
}

// GCC's unwinder here works from DWARF tables and never asks the dispatcher, so a C++
// exception of our own code would leave the call past the record, leaving the record behind on
// the chain: a catch takes it first. A module's never gets here (see module_guard.h).
bool CallCatchingExceptions(void (*call)(void*), void* argument) {
  try {
    call(argument);
    return true;
  } catch (...) {
    return false;
  }
}

// The record lives in RunGuarded's frame, above every frame of the call, as the chain's order
// wants; it leaves the chain when the call returns, and the jump back puts the chain as it was
// before the call (the dispatcher's own records and the module's abandoned ones are gone with
// their frames). The system runs the handler a record names only where the program allows it: a
// program with a table of its handlers (SafeSEH) must list it there. Ours has none (mingw-w64
// writes no load configuration), so any handler in its code is taken.
bool CallInGuardFrame(void (*call)(void*), void* argument, SGuardFrame& frame) {
  frame.record.Next = frame.exceptionList;
  frame.record.Handler = &TakeWhatReachedTheGuard;
  SetExceptionList(&frame.record);
  const bool returned = CallCatchingExceptions(call, argument);
  SetExceptionList(frame.exceptionList);
  return returned;
}

}  // namespace

#else
#error "the guard knows the exception handling of x64 and x86 only"
#endif

// Not inlined: the mark describes this function's own frame, which stays alive below the call
// and is where the thread comes back to. The function that holds a __builtin_setjmp saves every
// callee-saved register at its entry and restores them at its return, so the registers the
// module changed before its fault do not reach our caller.
__attribute__((noinline)) EGuardedCall RunGuarded(void (*call)(void*), void* argument, std::uint32_t* exceptionCode) {
  SGuardFrame frame;
  frame.exceptionList = ExceptionList();
  std::fegetenv(&frame.floatingPoint);
  if (__builtin_setjmp(frame.jump) != 0) {
    // Back from the handler: something escaped the call.
    SetExceptionList(frame.exceptionList);
    // Rounding, precision and masked exceptions as before the call, whatever the module set.
    std::fesetenv(&frame.floatingPoint);
    // The overflow used up the guard page at the end of the stack; without it back, a later
    // overflow would end the process instead of being caught.
    if (frame.code == EXCEPTION_STACK_OVERFLOW) _resetstkoflw();
    if (exceptionCode != nullptr) *exceptionCode = frame.code;
    return EGuardedCall::kFaulted;
  }
  if (CallInGuardFrame(call, argument, frame)) return EGuardedCall::kReturned;
  if (exceptionCode != nullptr) *exceptionCode = 0;
  return EGuardedCall::kThrew;
}

}  // namespace pellorin
