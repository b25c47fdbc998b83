// How much a piece of code allocates at its peak. A test program that links
// pellorin_allocation_meter counts every allocation made through operator new (the standard
// library's containers and strings included), so a test can hold code to a memory bound without
// timing anything or reading the process's size, which a sanitizer or Wine would blur.
#pragma once

#include <cstddef>

namespace pellorin {

// Bytes allocated through operator new and not yet released, now and at the peak since the
// last ResetAllocationPeak.
std::size_t AllocatedBytes();
std::size_t AllocationPeak();
void ResetAllocationPeak();

// While one lives, an allocation that would take the bytes allocated past `bytes` more than when
// it was made throws std::bad_alloc, as memory running out would.
class CAllocationLimit {
 public:
  explicit CAllocationLimit(std::size_t bytes);
  ~CAllocationLimit();
  CAllocationLimit(const CAllocationLimit&) = delete;
  CAllocationLimit& operator=(const CAllocationLimit&) = delete;
};

// The peak over its own lifetime, above what was allocated when it was made.
class CAllocationPeak {
 public:
  CAllocationPeak() : base_(AllocatedBytes()) { ResetAllocationPeak(); }
  std::size_t Bytes() const { return AllocationPeak() - base_; }

 private:
  std::size_t base_;
};

}  // namespace pellorin
