#include "report/module_guard.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/win/win32.h"
#include "tests/report/test_modules.h"

namespace pellorin {

namespace {

volatile int g_zero = 0;
int* volatile g_nowhere = nullptr;
// An address no program has mapped: the first 64 KiB are never given out.
const char* const kUnmapped = reinterpret_cast<const char*>(0x10);

void WriteThroughNull(void*) { *g_nowhere = 1; }
void RunIllegalInstruction(void*) { __builtin_trap(); }
void DivideByZero(void* result) { *static_cast<int*>(result) = 7 / g_zero; }
void Throw(void*) { throw std::runtime_error("from the call"); }
void Break(void*) { DebugBreak(); }
// What an uncaught exception of an MSVC-built module is: a noncontinuable exception of the code
// 0xE06D7363 with the compiler's magic number, the thrown object and its type information, and
// on x64 the module's base address.
void RaiseMsvcThrow(void*) {
  const ULONG_PTR arguments[] = {0x19930520, 0, 0, 0};
  RaiseException(0xE06D7363, EXCEPTION_NONCONTINUABLE, sizeof(void*) == 8 ? 4 : 3, arguments);
}
// Any code at all, and one a handler could continue from.
void RaiseContinuable(void*) { RaiseException(0x0BADC0DE, 0, 0, nullptr); }

// Deep enough to exhaust any stack; not a tail call, so nothing turns it into a loop.
__attribute__((noinline)) int Recurse(int depth) {
  volatile char frame[4096];
  frame[0] = static_cast<char>(depth);
  if (depth == g_zero - 1) return 0;
  return Recurse(depth + 1) + frame[0];
}
void OverflowTheStack(void*) { Recurse(0); }

void Add(void* total) { *static_cast<int*>(total) += 1; }

}  // namespace

TEST(RunGuarded, WhateverReachesTheGuardEndsOnlyTheCall) {
  // GCC's C++ exceptions travel through the system's dispatcher on x64 (code "GCC" behind
  // 0x20); on x86 they unwind by DWARF tables and never meet the dispatcher.
  const bool x64 = sizeof(void*) == 8;
  const struct {
    const char* name;
    void (*call)(void*);
    EGuardedCall outcome;
    std::uint32_t code;
  } rows[] = {
      {"access violation", WriteThroughNull, EGuardedCall::kFaulted, EXCEPTION_ACCESS_VIOLATION},
      {"illegal instruction", RunIllegalInstruction, EGuardedCall::kFaulted, EXCEPTION_ILLEGAL_INSTRUCTION},
      {"integer division by zero", DivideByZero, EGuardedCall::kFaulted, EXCEPTION_INT_DIVIDE_BY_ZERO},
      {"stack overflow", OverflowTheStack, EGuardedCall::kFaulted, EXCEPTION_STACK_OVERFLOW},
      {"MSVC C++ exception", RaiseMsvcThrow, EGuardedCall::kFaulted, 0xE06D7363},
      {"breakpoint", Break, EGuardedCall::kFaulted, EXCEPTION_BREAKPOINT},
      {"a code of the module's own", RaiseContinuable, EGuardedCall::kFaulted, 0x0BADC0DE},
      {"GCC C++ exception", Throw, x64 ? EGuardedCall::kFaulted : EGuardedCall::kThrew, x64 ? 0x20474343u : 0u},
  };
  // Twice each: the thread comes back whole, its stack guard and exception chain too, so the
  // next fault is caught as well as the first.
  for (int round = 0; round < 2; ++round) {
    for (const auto& row : rows) {
      int scratch = 0;
      std::uint32_t code = 1;
      EXPECT_EQ(RunGuarded(row.call, &scratch, &code), row.outcome) << row.name << ", round " << round;
      EXPECT_EQ(code, row.code) << std::hex << row.name << ": the exception itself, not one that followed it";
      int total = 0;
      EXPECT_EQ(RunGuarded(Add, &total), EGuardedCall::kReturned) << "after " << row.name;
      EXPECT_EQ(total, 1);
    }
  }
}

TEST(RunGuarded, WhatTheCallHandlesItselfIsNoFailure) {
  // Each row provokes an exception that a handler inside the call takes: the call goes on and
  // returns what it found.
  const struct {
    const char* name;
    bool (*call)();
  } rows[] = {
      {"its own catch", [] {
         try {
           Throw(nullptr);
         } catch (const std::runtime_error&) {
           return true;
         }
         return false;
       }},
      // The system's own probes, each an access violation under a handler of the system's.
      {"IsBadReadPtr", [] { return IsBadReadPtr(kUnmapped, 1) != FALSE; }},
      {"IsBadWritePtr", [] { return IsBadWritePtr(const_cast<char*>(kUnmapped), 1) != FALSE; }},
      {"IsBadStringPtrA", [] { return IsBadStringPtrA(kUnmapped, 10) != FALSE; }},
      {"lstrlenA of a bad pointer", [] { return lstrlenA(kUnmapped) == 0; }},
      // An exception the system raises and handles itself.
      {"OutputDebugStringA", [] {
         OutputDebugStringA("crashpost guard test\n");
         return true;
       }},
      // The loader takes what the module's DllMain raises, and fails the load (Windows says
      // ERROR_DLL_INIT_FAILED, Wine ERROR_NOACCESS).
      {"LoadLibrary of a module whose DllMain faults", [] {
         return LoadLibraryW(TestModulePath(kFaultingDllMainModule).c_str()) == nullptr &&
                (GetLastError() == ERROR_DLL_INIT_FAILED || GetLastError() == ERROR_NOACCESS);
       }},
      // A guard further in is a handler of the call's own.
      {"a guard inside the call", [] { return RunGuarded(WriteThroughNull, nullptr) == EGuardedCall::kFaulted; }},
  };
  for (const auto& row : rows) {
    bool found = false;
    auto run = [](void* p) {
      auto* r = static_cast<std::pair<bool (*)(), bool*>*>(p);
      *r->second = r->first();
    };
    std::pair<bool (*)(), bool*> packet{row.call, &found};
    EXPECT_EQ(RunGuarded(run, &packet), EGuardedCall::kReturned) << row.name;
    EXPECT_TRUE(found) << row.name << ": the call went on after its own handler";
  }
}

TEST(ModuleGuard, RefusesEveryCallAfterTheFirstFailure) {
  CModuleGuard guard;
  int calls = 0;
  EXPECT_TRUE(guard.Call([&] { ++calls; }));
  EXPECT_FALSE(guard.Failed());
  EXPECT_FALSE(guard.Call([&] {
    ++calls;
    *g_nowhere = 2;
  }));
  EXPECT_TRUE(guard.Failed());
  EXPECT_FALSE(guard.Call([&] { ++calls; }));
  EXPECT_EQ(calls, 2);

  CModuleGuard thrown;
  EXPECT_FALSE(thrown.Call([] { throw 1; }));
  EXPECT_TRUE(thrown.Failed());
}

TEST(ModuleGuard, ACallThatFailsInsideAnotherFailsTheModuleForGood) {
  // A module that pumps messages in one call can be called again from inside it.
  CModuleGuard guard;
  bool innerReturned = true;
  EXPECT_FALSE(guard.Call([&] { innerReturned = guard.Call([] { *g_nowhere = 3; }); }))
      << "the outer call returned, but the module failed meanwhile";
  EXPECT_FALSE(innerReturned);
  EXPECT_TRUE(guard.Failed());
  EXPECT_FALSE(guard.Call([] {}));
}

}  // namespace pellorin
