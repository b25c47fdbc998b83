// purgelet-timing-helper: the other half of tests/bench/time_purgelet_pass.sh.
//
//   purgelet-timing-helper list FOLDER       a bare listing: FindFirstFileW/FindNextFileW over
//                                            FOLDER\*.*, printing the number of entries
//   purgelet-timing-helper tasklist FILE N   a task list whose N tasks each name one file
//                                            "file-<even number>.bin", protecting every other
//                                            file of the timing folder
//   purgelet-timing-helper pass [--no-journal]
//                                            one pass as Purgelet.exe makes it, from this
//                                            program's folder; --no-journal leaves no record,
//                                            to show what the journal costs
#include <cstdio>
#include <string>

#include "cleanup/purgelet_app.h"
#include "platform/win/win32.h"
#include "tests/e2e/purgelet/sample_client.h"

int wmain(int argc, wchar_t** argv) {
  const std::wstring command = argc > 1 ? argv[1] : L"";
  if (command == L"list" && argc == 3) {
    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileW((std::wstring(argv[2]) + L"\\*.*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return 1;
    long entries = 0;
    do {
      ++entries;
    } while (FindNextFileW(find, &data));
    FindClose(find);
    std::printf("%ld entries\n", entries);
    return 0;
  }
  if (command == L"tasklist" && argc == 4) {
    std::vector<std::u16string> names;
    for (long i = 0, n = std::wcstol(argv[3], nullptr, 10); i < n; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "file-%05ld.bin", 2 * i);
      names.emplace_back(name, name + std::char_traits<char>::length(name));
    }
    return sample::WriteBytes(argv[2], sample::FileLinkTaskList(names)) ? 0 : 1;
  }
  if (command == L"pass" && (argc == 2 || (argc == 3 && std::wstring(argv[2]) == L"--no-journal"))) {
    pellorin::RunPassOnThisMachine(argc == 2);
    return 0;
  }
  std::fprintf(stderr, "usage: purgelet-timing-helper list FOLDER | tasklist FILE N | pass [--no-journal]\n");
  return 2;
}
