// purgelet-inspect tasklist FILE: the tasks of a task list file and the protected names the
// cleanup would derive from them, as one JSON object.
//
//   {"tasks":[{"value1":n,"text1":s,"value2":n,"text2":s,"value64":n,"links":[s,...]},...],
//    "names":[s,...],"state":"read"|"damaged"}
//
// A file that is not there or cannot be opened gives {"tasks":null,"names":[],"state":"absent"}
// (or "unreadable") and exit code 1. A damaged file gives the tasks read before the damage and
// their names, exit code 0; the cleanup deletes nothing on the word of such a list.
#include <string>
#include <vector>

#include "apps/inspect/inspect.h"
#include "apps/inspect/json_writer.h"
#include "tasklist/protected_names.h"
#include "tasklist/task_list_reader.h"

namespace pellorin {

namespace {

constexpr const char* kUsage = "usage: purgelet-inspect tasklist FILE";
constexpr std::size_t kFlushAt = 1 << 20;

// Output is written in pieces, so a large task list is never held twice in memory.
class CJsonOut {
 public:
  explicit CJsonOut(std::FILE* out) : out_(out) { text_.reserve(kFlushAt + 4096); }
  ~CJsonOut() { Flush(); }
  std::string& text() { return text_; }
  void MaybeFlush() {
    if (text_.size() >= kFlushAt) Flush();
  }
  void Flush() {
    std::fwrite(text_.data(), 1, text_.size(), out_);
    text_.clear();
  }

 private:
  std::FILE* out_;
  std::string text_;
};

void AppendTask(std::string& json, const CTaskInfo& task) {
  json += "{\"value1\":" + std::to_string(task.value1) + ",\"text1\":";
  AppendJsonString(json, task.text1);
  json += ",\"value2\":" + std::to_string(task.value2) + ",\"text2\":";
  AppendJsonString(json, task.text2);
  json += ",\"value64\":" + std::to_string(task.value64) + ",\"links\":[";
  for (std::size_t i = 0; i < task.links.size(); ++i) {
    if (i != 0) json += ',';
    AppendJsonString(json, task.links[i]);
  }
  json += "]}";
}

}  // namespace

int RunTaskListCommand(const Args& args, std::FILE*, std::FILE* out, std::FILE* err) {
  if (args.size() != 1 || args[0].empty()) return UsageError(err, kUsage);
  std::vector<CTaskInfo> tasks;
  CJsonOut json(out);
  const ETaskListState state = ReadTaskListFile(args[0], tasks).state;
  if (state == ETaskListState::Absent || state == ETaskListState::Unreadable) {
    json.text() = std::string("{\"tasks\":null,\"names\":[],\"state\":\"") +
                  (state == ETaskListState::Absent ? "absent" : "unreadable") + "\"}\n";
    return 1;
  }
  json.text() += "{\"tasks\":[";
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    if (i != 0) json.text() += ',';
    AppendTask(json.text(), tasks[i]);
    json.MaybeFlush();
  }
  json.text() += "],\"names\":[";
  // Task by task, so the names of a large list are never all in memory at once.
  bool first = true;
  std::vector<std::u16string> names;
  for (const CTaskInfo& task : tasks) {
    names.clear();
    AppendProtectedNames(task, names);
    for (const std::u16string& name : names) {
      if (!first) json.text() += ',';
      first = false;
      AppendJsonString(json.text(), name);
    }
    json.MaybeFlush();
  }
  json.text() += std::string("],\"state\":\"") + (state == ETaskListState::Read ? "read" : "damaged") + "\"}\n";
  return 0;
}

}  // namespace pellorin
