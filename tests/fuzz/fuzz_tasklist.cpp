// The task list reader on arbitrary bytes, and the names derived from what it read: nothing
// may crash, read out of bounds, or hold more memory than the input can account for.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "platform/stream/archive_reader.h"
#include "tasklist/protected_names.h"
#include "tasklist/task_list_reader.h"

using namespace pellorin;

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// The smallest record: leading word, value1, an empty text1, value2, an empty text2,
// value64 and the link count.
constexpr std::size_t kSmallestTask = 4 + 4 + 1 + 4 + 1 + 8 + 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CArchiveReader reader(std::span(data, size));
  std::vector<CTaskInfo> tasks;
  const bool complete = ReadTaskList(reader, tasks);
  Check(complete != reader.Failed());
  Check(tasks.size() * kSmallestTask <= size);

  std::size_t links = 0;
  std::size_t units = 0;
  for (const CTaskInfo& task : tasks) {
    links += task.links.size();
    units += task.text1.size() + task.text2.size();
    for (const std::u16string& link : task.links) units += link.size();
  }
  Check(links <= size);
  // A narrow byte gives at most one unit, a wide unit takes two bytes.
  Check(units <= size);

  std::vector<std::u16string> names;
  AppendProtectedNames(tasks, names);
  Check(names.size() == links);
  return 0;
}
