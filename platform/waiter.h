// Waiting a moment before trying something again. Rules take an IWaiter so that tests can
// count the waits instead of sitting through them.
#pragma once

namespace pellorin {

class IWaiter {
 public:
  virtual ~IWaiter() = default;
  virtual void WaitMilliseconds(int milliseconds) const = 0;
};

// Sleeps the calling thread.
const IWaiter& SystemWaiter();

}  // namespace pellorin
