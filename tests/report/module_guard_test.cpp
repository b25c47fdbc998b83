#include "report/module_guard.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace pellorin {

namespace {

volatile int g_zero = 0;
int* volatile g_nowhere = nullptr;

void WriteThroughNull(void*) { *g_nowhere = 1; }
void RunIllegalInstruction(void*) { __builtin_trap(); }
void DivideByZero(void* result) { *static_cast<int*>(result) = 7 / g_zero; }
void Throw(void*) { throw std::runtime_error("from the call"); }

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

TEST(RunGuarded, EachFaultOrExceptionEndsOnlyTheCall) {
  const struct {
    const char* name;
    void (*call)(void*);
    EGuardedCall outcome;
  } rows[] = {
      {"access violation", WriteThroughNull, EGuardedCall::kFaulted},
      {"illegal instruction", RunIllegalInstruction, EGuardedCall::kFaulted},
      {"integer division by zero", DivideByZero, EGuardedCall::kFaulted},
      {"stack overflow", OverflowTheStack, EGuardedCall::kFaulted},
      {"C++ exception", Throw, EGuardedCall::kThrew},
  };
  // Twice each: the thread comes back whole, its stack guard and exception chain too, so the
  // next fault is caught as well as the first.
  for (int round = 0; round < 2; ++round) {
    for (const auto& row : rows) {
      int scratch = 0;
      EXPECT_EQ(RunGuarded(row.call, &scratch), row.outcome) << row.name << ", round " << round;
      int total = 0;
      EXPECT_EQ(RunGuarded(Add, &total), EGuardedCall::kReturned) << "after " << row.name;
      EXPECT_EQ(total, 1);
    }
  }
}

TEST(RunGuarded, WhatTheCallHandlesItselfIsNoFailure) {
  int caught = 0;
  EXPECT_EQ(RunGuarded(
                [](void* count) {
                  try {
                    Throw(nullptr);
                  } catch (const std::runtime_error&) {
                    ++*static_cast<int*>(count);
                  }
                },
                &caught),
            EGuardedCall::kReturned);
  EXPECT_EQ(caught, 1);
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

}  // namespace pellorin
