// purgelet-timing-helper: the other half of tests/bench/time_purgelet_pass.sh.
//
//   purgelet-timing-helper tasklist FILE N   a task list whose N tasks each name one file
//                                            "file-<even number>.bin", protecting every other
//                                            file of the timing folder
//   purgelet-timing-helper pass [--no-journal] [--by-name] [--phases]
//                                            one pass as Purgelet.exe makes it, from this
//                                            program's folder; --no-journal leaves no record,
//                                            to show what the journal costs; --by-name deletes
//                                            each file with DeleteFileW on its path, without
//                                            opening it first, to show what judging it again
//                                            through its handle costs; --phases prints where
//                                            the pass's time went (pass_phases.h)
//   purgelet-timing-helper costs FOLDER      what one call of each piece of the per-file work
//                                            costs, over FOLDER's entries
#include <cstdio>
#include <cwchar>
#include <string>

#include "cleanup/purgelet_app.h"
#include "cleanup/purgelet_pass.h"
#include "platform/win/win32.h"
#include "tests/e2e/purgelet/pass_phases.h"
#include "tests/e2e/purgelet/sample_client.h"

namespace {

// The deletion as it was: DeleteFileW on the path, whatever file holds it by now.
class CByNameRemover final : public pellorin::IFileRemover {
 public:
  pellorin::SRemoveResult RemoveFileIf(const std::u16string& path, const pellorin::StillAsJudged&) override {
    if (DeleteFileW(pellorin::W(path))) return {};
    const DWORD error = GetLastError();
    return {pellorin::RemoveFailureOfWindowsError(error), error};
  }
  pellorin::SRemoveResult RemoveFileAtRestart(const std::u16string& path) override {
    return pellorin::SystemFileRemover().RemoveFileAtRestart(path);
  }
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
  timing::NoteProcessStart();
  const std::wstring command = argc > 1 ? argv[1] : L"";
  if (command == L"tasklist" && argc == 4) {
    std::vector<std::u16string> names;
    for (long i = 0, n = std::wcstol(argv[3], nullptr, 10); i < n; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "file-%05ld.bin", 2 * i);
      names.emplace_back(name, name + std::char_traits<char>::length(name));
    }
    return sample::WriteBytes(argv[2], sample::FileLinkTaskList(names)) ? 0 : 1;
  }
  if (command == L"costs" && argc == 3) {
    timing::PrintCallCosts(stdout, pellorin::U(argv[2]));
    return 0;
  }
  if (command == L"pass") {
    bool journal = true, byName = false, phases = false, known = true;
    for (int i = 2; i < argc; ++i) {
      const std::wstring option = argv[i];
      if (option == L"--no-journal") journal = false;
      else if (option == L"--by-name") byName = true;
      else if (option == L"--phases") phases = true;
      else known = false;
    }
    if (known) {
      const timing::CSetUpTimer setUp;
      pellorin::RunPassOnThisMachine(journal, [&](const pellorin::SCleanupEnv& machine, std::uint32_t processId,
                                                  const pellorin::SMachineLockState& passLock) {
        const timing::CPassTimer pass;
        CByNameRemover byNameRemover;
        const pellorin::SCleanupEnv env{machine.settings, machine.registry, machine.disk,   machine.directory,
                                        byName ? byNameRemover : machine.remover,
                                        machine.names,    machine.clock,    machine.waiter, machine.journal};
        if (!phases) return pellorin::RunPurgeletPass(env, processId, passLock);
        const timing::CTimedSeams timed(env);
        pellorin::RunPurgeletPass(timed.Env(), processId, passLock);
      });
    }
    if (known && phases) timing::PrintPhases(stdout);
    if (known) return 0;
  }
  std::fprintf(stderr,
               "usage: purgelet-timing-helper tasklist FILE N | costs FOLDER | "
               "pass [--no-journal] [--by-name] [--phases]\n");
  return 2;
}
