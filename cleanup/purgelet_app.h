// Purgelet's application object: the whole pass runs inside InitInstance, which then returns
// false so that no message loop runs and the process ends with exit code 0.
#pragma once

#include <cstdint>
#include <functional>

#include "cleanup/cleanup_env.h"
#include "platform/machine_lock.h"
#include "platform/app/app_base.h"

namespace pellorin {

// The lock every pass holds for its whole run, so that two passes never clean at once, also
// when two users of one machine start theirs (platform/machine_lock.h).
inline constexpr const char16_t* kPassLockName = u"Global\\Trumvale.Pellorin.Purgelet.Pass";

// What makes the pass of RunPassOnThisMachine: RunPurgeletPass, unless the timing helper puts
// itself between the pass and the machine's seams.
using PassRunner =
    std::function<void(const SCleanupEnv& env, std::uint32_t processId, const SMachineLockState& passLock)>;

// One pass over this machine's seams, as the program makes it: the settings beside the
// program, the client's key and task list, the real folder, under the pass lock; a pass that
// finds the lock held, or cannot have it at all, only records that it did not run. Without `keepJournal` the pass leaves
// no record (and keeps no file as the journal's), and `run` replaces RunPurgeletPass: both
// only for the timing script. Never throws (RunQuietly).
void RunPassOnThisMachine(bool keepJournal = true, const PassRunner& run = {});

// Runs a pass and ends quietly whatever it throws (out of memory): nobody watches a windowless
// program, and the process ends with the exit code of every other pass, 0.
template <typename Pass>
void RunQuietly(Pass&& pass) noexcept {
  try {
    pass();
  } catch (...) {
  }
}

class CPurgeletApp final : public CAppBase {
 public:
  using PassFunction = void (*)();
  // `pass`: this machine's pass, or a test's stand-in for it.
  explicit CPurgeletApp(PassFunction pass = [] { RunPassOnThisMachine(); }) : pass_(pass) {}
  // Runs the pass (RunQuietly) and returns false: no message loop, exit code 0.
  bool InitInstance() override;

 private:
  PassFunction pass_;
};

}  // namespace pellorin
