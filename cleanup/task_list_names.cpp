#include "cleanup/task_list_names.h"

#include "tasklist/protected_names.h"

bool CTaskListNameSource::Collect(std::vector<std::u16string>& names) { return CollectProtectedNames(names); }

bool CTaskListFileNameSource::Collect(std::vector<std::u16string>& names) {
  return CollectProtectedNamesFromFile(path_, names);
}
