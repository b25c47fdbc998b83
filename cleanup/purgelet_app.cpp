#include "cleanup/purgelet_app.h"

#include <memory>

#include "cleanup/module_folder.h"
#include "cleanup/purgelet_pass.h"
#include "cleanup/task_list_names.h"
#include "platform/machine_lock.h"
#include "platform/process_id.h"

namespace pellorin {

void RunPassOnThisMachine(bool keepJournal, const PassRunner& run) {
  try {
    // Taken before anything is read: what a pass reads, the other may be about to change.
    const CMachineLock lock(kPassLockName);
    // Without its own folder the program cannot know its settings; an ancestor folder's file
    // is not the client's word.
    const std::optional<std::u16string> folder = GetModuleFolder();
    const std::unique_ptr<ISettingsFile> settings = folder ? OpenSettingsFile(SettingsPathIn(*folder)) : NoSettingsFile();
    CTaskListNameSource names(SystemRegistry());
    const std::unique_ptr<IPassJournal> journal = keepJournal ? OpenPassJournal(PurgeletJournalFolder()) : nullptr;
    const SCleanupEnv env{*settings, SystemRegistry(), SystemDiskSpace(), SystemDirectoryReader(), SystemFileRemover(),
                          names,     SystemClock(),    SystemWaiter(),    journal.get()};
    if (run) {
      run(env, CurrentProcessId(), !lock.Held());
    } else {
      RunPurgeletPass(env, CurrentProcessId(), !lock.Held());
    }
  } catch (...) {
    // Nobody watches a windowless program: running out of memory ends the pass quietly, with
    // the same exit code as every other pass.
  }
}

bool CPurgeletApp::InitInstance() {
  RunPassOnThisMachine();
  return false;
}

}  // namespace pellorin
