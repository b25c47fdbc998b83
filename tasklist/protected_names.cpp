#include "tasklist/protected_names.h"

#include <memory>
#include <string_view>

#include "links/file_link.h"
#include "links/mivra_link.h"
#include "tasklist/task_list_reader.h"

namespace pellorin {

STaskListOutcome CollectProtectedNames(std::vector<std::u16string>& names) {
  return CollectProtectedNames(SystemRegistry(), names);
}

STaskListOutcome CollectProtectedNames(IClientRegistry& registry, std::vector<std::u16string>& names) {
  std::u16string path;
  STaskListOutcome failure;
  if (!LocateTaskList(registry, path, &failure)) return failure;
  return CollectProtectedNamesFromFile(path, names);
}

STaskListOutcome CollectProtectedNamesFromFile(const std::u16string& path, std::vector<std::u16string>& names) {
  std::vector<CTaskInfo> tasks;
  const STaskListOutcome outcome = ReadTaskListFile(path, tasks);
  AppendProtectedNames(tasks, names);
  return outcome;
}

void AppendProtectedNames(const std::vector<CTaskInfo>& tasks, std::vector<std::u16string>& names) {
  for (const CTaskInfo& task : tasks) AppendProtectedNames(task, names);
}

void AppendProtectedNames(const CTaskInfo& task, std::vector<std::u16string>& names) {
  for (const std::u16string& link : task.links) names.push_back(ProtectedNameOf(GetLinkFileName(link.c_str())));
}

std::u16string ProtectedNameOf(std::u16string fileName) {
  const std::u16string_view visible(fileName.c_str());  // up to the first NUL
  const std::size_t dot = visible.rfind(u'.');
  if (dot != std::u16string_view::npos) fileName.resize(dot);
  return fileName;
}

std::u16string GetLinkFileName(const char16_t* linkText) {
  if (linkText == nullptr) return {};
  const std::unique_ptr<CMivraLink> link(CMivraLink::CreateFromText(linkText));
  if (!link || link->Kind() != LinkKind::File) return {};
  const CMivraFileLink* file = link->AsFileLink();
  return file != nullptr ? file->name : std::u16string();
}

}  // namespace pellorin
