#include "cleanup/task_list_names.h"

#include "tasklist/protected_names.h"

namespace pellorin {

ETaskListState CTaskListNameSource::Collect(std::vector<std::u16string>& names) {
  return CollectProtectedNames(registry_, names);
}

ETaskListState CTaskListFileNameSource::Collect(std::vector<std::u16string>& names) {
  return CollectProtectedNamesFromFile(path_, names);
}

}  // namespace pellorin
