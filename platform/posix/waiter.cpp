#include "platform/waiter.h"

#include <chrono>
#include <thread>

namespace pellorin {

namespace {

class CSystemWaiter final : public IWaiter {
 public:
  void WaitMilliseconds(int milliseconds) const override {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
};

}  // namespace

const IWaiter& SystemWaiter() {
  static const CSystemWaiter waiter;
  return waiter;
}

}  // namespace pellorin
