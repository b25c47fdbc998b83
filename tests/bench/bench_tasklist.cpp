// Reading a large task list (100,000 tasks with three file links each) and deriving its
// protected names, the work of one cleanup pass between the scan and the deletions.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tasklist/protected_names.h"
#include "tasklist/task_list_reader.h"
#include "tests/support/task_list_writer.h"
#include "tests/support/temp_folder.h"

using namespace pellorin;

namespace {

constexpr std::size_t kTasks = 100'000;
constexpr std::size_t kLinksPerTask = 3;

// One file for every benchmark of the run.
const std::u16string& SampleFile() {
  static CTempFolder dir;
  static const std::u16string path = [] {
    const std::filesystem::path file = dir.path() / "TaskList.pqx";
    WriteFileBytes(file, TaskListBytes(SampleTaskGroups(kTasks, kLinksPerTask)));
    return file.u16string();
  }();
  return path;
}

void BM_ReadTaskListFile(benchmark::State& state) {
  const std::u16string& path = SampleFile();
  for (auto _ : state) {
    std::vector<CTaskInfo> tasks;
    if (ReadTaskListFile(path, tasks).state != ETaskListState::Read || tasks.size() != kTasks) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(tasks.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(path)));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kTasks));
}
BENCHMARK(BM_ReadTaskListFile)->Unit(benchmark::kMillisecond);

void BM_DeriveNames(benchmark::State& state) {
  std::vector<CTaskInfo> tasks;
  ReadTaskListFile(SampleFile(), tasks);
  for (auto _ : state) {
    std::vector<std::u16string> names;
    AppendProtectedNames(tasks, names);
    if (names.size() != kTasks * kLinksPerTask || names[0].empty()) state.SkipWithError("names wrong");
    benchmark::DoNotOptimize(names.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kTasks * kLinksPerTask));
}
BENCHMARK(BM_DeriveNames)->Unit(benchmark::kMillisecond);

// What CollectProtectedNames does once the file is located.
void BM_ReadAndDeriveNames(benchmark::State& state) {
  const std::u16string& path = SampleFile();
  for (auto _ : state) {
    std::vector<std::u16string> names;
    if (CollectProtectedNamesFromFile(path, names).state != ETaskListState::Read) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(names.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kTasks));
}
BENCHMARK(BM_ReadAndDeriveNames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
