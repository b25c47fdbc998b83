#include "cleanup/purgelet_app.h"

#include <memory>

#include "cleanup/module_folder.h"
#include "cleanup/purgelet_pass.h"
#include "cleanup/task_list_names.h"
#include "platform/machine_lock.h"
#include "platform/process_id.h"

namespace pellorin {

void RunPassOnThisMachine(bool keepJournal, const PassRunner& run) {
  RunQuietly([&] {
    // Taken before anything is read: what a pass reads, the other may be about to change.
    const CMachineLock lock(kPassLockName);
    const std::unique_ptr<ISettingsFile> settings = OpenSettingsOfProgram(GetModuleFolder());
    CTaskListNameSource names(SystemRegistry());
    const std::unique_ptr<IPassJournal> journal = keepJournal ? OpenPassJournal(PurgeletJournalFolder()) : nullptr;
    const SCleanupEnv env{*settings, SystemRegistry(), SystemDiskSpace(), SystemDirectoryReader(), SystemFileRemover(),
                          names,     SystemClock(),    SystemWaiter(),    journal.get()};
    if (run) {
      run(env, CurrentProcessId(), lock.State());
    } else {
      RunPurgeletPass(env, CurrentProcessId(), lock.State());
    }
  });
}

bool CPurgeletApp::InitInstance() {
  RunQuietly(pass_);
  return false;
}

}  // namespace pellorin
