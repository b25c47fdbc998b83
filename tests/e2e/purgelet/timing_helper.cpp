// purgelet-timing-helper: the other half of tests/bench/time_purgelet_pass.sh.
//
//   purgelet-timing-helper list FOLDER       a bare listing: FindFirstFileW/FindNextFileW over
//                                            FOLDER\*.*, printing the number of entries
//   purgelet-timing-helper floor FOLDER      the least a pass can do: the same listing, and
//                                            DeleteFileW of every file the timing pass deletes
//                                            (the odd-numbered ones)
//   purgelet-timing-helper tasklist FILE N   a task list whose N tasks each name one file
//                                            "file-<even number>.bin", protecting every other
//                                            file of the timing folder
//   purgelet-timing-helper pass [--no-journal] [--by-name]
//                                            one pass as Purgelet.exe makes it, from this
//                                            program's folder; --no-journal leaves no record,
//                                            to show what the journal costs; --by-name deletes
//                                            each file with DeleteFileW on its path, without
//                                            opening it first, to show what judging it again
//                                            through its handle costs
#include <cstdio>
#include <cwchar>
#include <string>

#include "cleanup/purgelet_app.h"
#include "platform/win/win32.h"
#include "tests/e2e/purgelet/sample_client.h"

namespace {

// Calls `visit` with every entry's name; false when the folder cannot be listed.
template <typename Visit>
bool ListFolder(const std::wstring& folder, Visit visit) {
  WIN32_FIND_DATAW data{};
  HANDLE find = FindFirstFileW((folder + L"\\*.*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return false;
  do {
    visit(data);
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return true;
}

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
  const std::wstring command = argc > 1 ? argv[1] : L"";
  if (command == L"list" && argc == 3) {
    long entries = 0;
    if (!ListFolder(argv[2], [&](const WIN32_FIND_DATAW&) { ++entries; })) return 1;
    std::printf("%ld entries\n", entries);
    return 0;
  }
  if (command == L"floor" && argc == 3) {
    const std::wstring folder = argv[2];
    long deleted = 0;
    const bool listed = ListFolder(folder, [&](const WIN32_FIND_DATAW& data) {
      int number = 0;
      if (std::swscanf(data.cFileName, L"file-%d.bin", &number) == 1 && number % 2 == 1 &&
          DeleteFileW((folder + L"\\" + data.cFileName).c_str())) {
        ++deleted;
      }
    });
    std::printf("%ld deleted\n", deleted);
    return listed ? 0 : 1;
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
  if (command == L"pass") {
    bool journal = true, byName = false, known = true;
    for (int i = 2; i < argc; ++i) {
      const std::wstring option = argv[i];
      if (option == L"--no-journal") journal = false;
      else if (option == L"--by-name") byName = true;
      else known = false;
    }
    if (known) {
      CByNameRemover remover;
      pellorin::RunPassOnThisMachine(journal, byName ? &remover : nullptr);
      return 0;
    }
  }
  std::fprintf(stderr,
               "usage: purgelet-timing-helper list FOLDER | floor FOLDER | tasklist FILE N | "
               "pass [--no-journal] [--by-name]\n");
  return 2;
}
