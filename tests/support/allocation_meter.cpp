#include "tests/support/allocation_meter.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace pellorin {

namespace {

std::atomic<std::size_t> allocated{0};
std::atomic<std::size_t> peak{0};
std::atomic<std::size_t> limit{SIZE_MAX};

// Each block carries its size before it; the header keeps the alignment malloc gave.
constexpr std::size_t kHeader = 16;

void* Allocate(std::size_t size) {
  if (size > limit.load() || allocated.load() > limit.load() - size) throw std::bad_alloc();
  void* block = std::malloc(size + kHeader);
  if (block == nullptr) throw std::bad_alloc();
  *static_cast<std::size_t*>(block) = size;
  const std::size_t now = allocated += size;
  std::size_t seen = peak.load();
  while (now > seen && !peak.compare_exchange_weak(seen, now)) {
  }
  return static_cast<char*>(block) + kHeader;
}

void Release(void* p) noexcept {
  if (p == nullptr) return;
  void* block = static_cast<char*>(p) - kHeader;
  allocated -= *static_cast<std::size_t*>(block);
  std::free(block);
}

}  // namespace

std::size_t AllocatedBytes() { return allocated.load(); }
std::size_t AllocationPeak() { return peak.load(); }
void ResetAllocationPeak() { peak.store(allocated.load()); }

CAllocationLimit::CAllocationLimit(std::size_t bytes) { limit.store(allocated.load() + bytes); }
CAllocationLimit::~CAllocationLimit() { limit.store(SIZE_MAX); }

}  // namespace pellorin

void* operator new(std::size_t size) { return pellorin::Allocate(size); }
void* operator new[](std::size_t size) { return pellorin::Allocate(size); }
void operator delete(void* p) noexcept { pellorin::Release(p); }
void operator delete[](void* p) noexcept { pellorin::Release(p); }
void operator delete(void* p, std::size_t) noexcept { pellorin::Release(p); }
void operator delete[](void* p, std::size_t) noexcept { pellorin::Release(p); }
