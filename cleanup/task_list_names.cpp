#include "cleanup/task_list_names.h"

#include "tasklist/protected_names.h"

namespace pellorin {

STaskListOutcome CTaskListNameSource::Collect(std::vector<std::u16string>& names) {
  return CollectProtectedNames(registry_, names);
}

STaskListOutcome CTaskListFileNameSource::Collect(std::vector<std::u16string>& names) {
  return CollectProtectedNamesFromFile(path_, names);
}

}  // namespace pellorin
