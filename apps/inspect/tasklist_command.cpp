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
#include "platform/text/json_text.h"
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

Json TaskJson(const CTaskInfo& task) {
  Json t = Json::object();
  t["value1"] = task.value1;
  t["text1"] = TextToJson(task.text1);
  t["value2"] = task.value2;
  t["text2"] = TextToJson(task.text2);
  t["value64"] = task.value64;
  Json links = Json::array();
  for (const std::u16string& link : task.links) links.push_back(TextToJson(link));
  t["links"] = std::move(links);
  return t;
}

}  // namespace

int RunTaskListCommand(const Args& args, std::FILE*, std::FILE* out, std::FILE* err) {
  if (args.size() != 1 || args[0].empty()) return UsageError(err, kUsage);
  std::vector<CTaskInfo> tasks;
  CJsonOut json(out);
  const ETaskListState state = ReadTaskListFile(args[0], tasks).state;
  if (state == ETaskListState::Absent || state == ETaskListState::Unreadable) {
    json.text() = AsciiJson(Json::object({{"tasks", nullptr},
                                           {"names", Json::array()},
                                           {"state", state == ETaskListState::Absent ? "absent" : "unreadable"}})) +
                  "\n";
    return 1;
  }
  // The object goes out in pieces, its arrays item by item; every value is the library's.
  json.text() += "{\"tasks\":[";
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    if (i != 0) json.text() += ',';
    json.text() += AsciiJson(TaskJson(tasks[i]));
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
      json.text() += AsciiJson(TextToJson(name));
    }
    json.MaybeFlush();
  }
  json.text() += "]," + AsciiJson(Json::object({{"state", state == ETaskListState::Read ? "read" : "damaged"}})).substr(1) + "\n";
  return 0;
}

}  // namespace pellorin
