// The one way Crashpost calls into the maker's modules. Crashpost runs when something has already
// gone wrong, so a module that faults must not take it down too. The module's own handlers come
// first, as with __try/__except around the call: what the module handles itself is its own
// business, and the call goes on. Whatever escapes the module makes the call fail, whatever its
// code (an access violation, a stack overflow, a C++ exception of any compiler, a breakpoint, any
// code given to RaiseException), and from then on the module is never called again.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

namespace pellorin {

enum class EGuardedCall {
  kReturned,
  kFaulted,  // an exception of any code reached the guard, a C++ exception on x64 included
  kThrew,    // x86 only: a C++ exception of our own code, which never reaches the dispatcher there
};

// Runs call(argument) on this thread, and comes back whatever escapes it. When the call did not
// return, *exceptionCode (when given) is the code of the exception that reached the guard (0 for
// kThrew).
//
// The frames of a call that failed are abandoned, not unwound (module_guard.cpp says why): `call`
// itself must own nothing that needs destroying, and hand over only what outlives the call.
//
// What it cannot catch:
// - A C++ exception thrown by a module whose C++ runtime unwinds with DWARF tables (the x86 build
//   of Debian's mingw-w64). Its unwinder knows only the module's own frames; when no catch of the
//   module's takes the exception it calls the module's std::terminate, which ends the process
//   before anything of ours is asked. On x64 exceptions travel through the system's dispatcher,
//   which knows every module's frames, and reach the guard.
// - An exception the system cannot carry back to the guard's frame: one on another thread, one
//   that a module's own vectored handler ends the process for, or one whose stack the module has
//   wrecked so that the system cannot walk it.
EGuardedCall RunGuarded(void (*call)(void*), void* argument, std::uint32_t* exceptionCode = nullptr);

// One module's guard: every call into that module goes through it. After the first call that
// does not return normally the module's state is unknown (half-changed data, a lock it held,
// a broken heap of its own), so the guard refuses every later call: the caller then behaves
// as it does without the module, and must neither release its objects nor unload it. A call
// that fails while another one of the same module runs (the module pumped messages, and the
// dialog called it again) fails the module for good: the outer call's return does not undo it.
class CModuleGuard {
 public:
  // Runs `call` unless an earlier call failed; true when it returned normally and the module
  // had not failed meanwhile.
  template <class F>
  bool Call(F&& call) {
    if (m_failed) return false;
    using Callable = std::remove_reference_t<F>;
    void* argument = const_cast<void*>(static_cast<const void*>(std::addressof(call)));
    if (RunGuarded([](void* f) { (*static_cast<Callable*>(f))(); }, argument) != EGuardedCall::kReturned) {
      m_failed = true;
    }
    return !m_failed;
  }

  bool Failed() const { return m_failed; }

 private:
  bool m_failed = false;
};

}  // namespace pellorin
