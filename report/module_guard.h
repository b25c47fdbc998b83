// The one way Crashpost calls into the maker's modules. Crashpost runs when something has already
// gone wrong, so a module that faults must not take it down too: a structured exception (access
// violation, illegal instruction, stack overflow, division by zero, ...) or a C++ exception inside
// a call makes that call fail, and from then on the module is never called again.
#pragma once

#include <memory>
#include <type_traits>

namespace pellorin {

enum class EGuardedCall {
  kReturned,
  kFaulted,  // a structured exception that nothing inside the call handled
  kThrew,    // a C++ exception that left the call
};

// Runs call(argument) on this thread, and comes back whatever happens inside it.
//
// What it cannot catch: a C++ exception thrown by a module whose C++ runtime unwinds with DWARF
// tables (the x86 build of Debian's mingw-w64). Its unwinder knows only the module's own frames;
// when no catch of the module's takes the exception it calls the module's std::terminate, which
// ends the process before anything of ours is asked. On x64 exceptions travel through the
// system's unwinder, which knows every module's frames, and reach the catch of ours.
EGuardedCall RunGuarded(void (*call)(void*), void* argument);

// One module's guard: every call into that module goes through it. After the first call that
// does not return normally the module's state is unknown (half-changed data, a lock it held,
// a broken heap of its own), so the guard refuses every later call: the caller then behaves
// as it does without the module, and must neither release its objects nor unload it.
class CModuleGuard {
 public:
  // Runs `call` unless an earlier call failed; true when it returned normally.
  template <class F>
  bool Call(F&& call) {
    if (m_failed) return false;
    using Callable = std::remove_reference_t<F>;
    void* argument = const_cast<void*>(static_cast<const void*>(std::addressof(call)));
    m_failed = RunGuarded([](void* f) { (*static_cast<Callable*>(f))(); }, argument) != EGuardedCall::kReturned;
    return !m_failed;
  }

  bool Failed() const { return m_failed; }

 private:
  bool m_failed = false;
};

}  // namespace pellorin
