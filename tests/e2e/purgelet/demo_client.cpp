// purgelet-demo-client: sets up the sample client of tools/demo.sh inside a Wine prefix, and
// reports on it afterwards.
//
//   purgelet-demo-client setup FOLDER   the client in FOLDER (Purgelet.exe is copied there by
//                                       the script): key, settings, task list, temporary folder
//   purgelet-demo-client report         LastCleanTime as the registry holds it
#include <cstdio>
#include <string>

#include "platform/clock.h"
#include "platform/win/win32.h"
#include "tests/e2e/purgelet/sample_client.h"

using namespace pellorin;

namespace {

using sample::kDay;

int Setup(const std::wstring& folder) {
  const std::int64_t now = sample::UnixNow();
  const std::wstring temp = folder + L"\\Temp";
  const std::wstring data = folder + L"\\Data";
  sample::RecreateFolder(temp);
  sample::RecreateFolder(temp + L"\\cache");
  sample::RecreateFolder(data);
  struct SFile {
    const wchar_t* name;
    std::int64_t age;
  };
  const SFile files[] = {
      {L"abandoned-download.iso.part", 45 * kDay}, {L"setup-old.exe.tmp", 30 * kDay},
      {L"Lecture-01.mp4.part", 60 * kDay},         {L"MOVIE.AVI.met", 40 * kDay},
      {L"fresh-download.part", 2 * kDay},          {L"cache\\old-index.dat", 90 * kDay},
  };
  for (const SFile& f : files) {
    if (!sample::MakeAgedFile(temp + L"\\" + f.name, now, f.age)) return 1;
  }
  // The disk is not really short of space, so the threshold is set far above it.
  if (!sample::WriteSettings(folder, L"10", L"100000", temp)) return 1;
  if (!sample::WriteBytes(data + L"\\TaskList.pqx",
                          sample::FileLinkTaskList({u"Movie.avi", u"Lecture-01.mp4", u"Concert.mkv"}))) {
    return 1;
  }
  sample::DeleteClientKey();
  if (!sample::CreateClientKey(data, static_cast<std::uint64_t>(now - 30 * kDay))) return 1;
  std::printf("task list: 3 tasks naming Movie.avi, Lecture-01.mp4, Concert.mkv\n");
  std::printf("LastCleanTime before: %lld (30 days ago)\n", static_cast<long long>(now - 30 * kDay));
  return 0;
}

int Report() {
  const auto last = sample::ReadLastCleanTime();
  if (!last) {
    std::printf("LastCleanTime: not set\n");
    return 1;
  }
  std::printf("LastCleanTime after: %llu (%s), REG_QWORD\n", static_cast<unsigned long long>(*last),
              UtcText(static_cast<std::int64_t>(*last)).c_str());
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring command = argc > 1 ? argv[1] : L"";
  if (command == L"setup" && argc == 3) return Setup(argv[2]);
  if (command == L"report" && argc == 2) return Report();
  std::fprintf(stderr, "usage: purgelet-demo-client setup FOLDER | report\n");
  return 2;
}
