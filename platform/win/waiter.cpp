#include "platform/waiter.h"

#include "platform/win/win32.h"

namespace pellorin {

namespace {

class CSystemWaiter final : public IWaiter {
 public:
  void WaitMilliseconds(int milliseconds) const override {
    if (milliseconds > 0) Sleep(static_cast<DWORD>(milliseconds));
  }
};

}  // namespace

const IWaiter& SystemWaiter() {
  static const CSystemWaiter waiter;
  return waiter;
}

}  // namespace pellorin
