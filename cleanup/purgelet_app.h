// Purgelet's application object: the whole pass runs inside InitInstance, which then returns
// false so that no message loop runs and the process ends with exit code 0.
#pragma once

#include <cstdint>
#include <functional>

#include "cleanup/cleanup_env.h"
#include "platform/app/app_base.h"

namespace pellorin {

class CPurgeletApp final : public CAppBase {
 public:
  bool InitInstance() override;
};

// The lock every pass holds for its whole run, so that two passes never clean at once, also
// when two users of one machine start theirs (platform/machine_lock.h).
inline constexpr const char16_t* kPassLockName = u"Global\\Trumvale.Pellorin.Purgelet.Pass";

// What makes the pass of RunPassOnThisMachine: RunPurgeletPass, unless the timing helper puts
// itself between the pass and the machine's seams.
using PassRunner = std::function<void(const SCleanupEnv& env, std::uint32_t processId, bool anotherPassRunning)>;

// One pass over this machine's seams, as the program makes it: the settings beside the
// program, the client's key and task list, the real folder, under the pass lock; a pass that
// finds the lock held only records that it did not run. Without `keepJournal` the pass leaves
// no record (and keeps no file as the journal's), and `run` replaces RunPurgeletPass: both
// only for the timing script. Never throws.
void RunPassOnThisMachine(bool keepJournal = true, const PassRunner& run = {});

}  // namespace pellorin
