// The names of the files that the client's tasks still refer to. The cleanup spares every
// temporary file whose path contains one of them.
#pragma once

#include <string>
#include <vector>

#include "platform/client_registry.h"
#include "tasklist/task_info.h"
#include "tasklist/task_list_state.h"

namespace pellorin {

// Locates and reads the client's task list and appends one name per link of every task, in
// task and link order (duplicates and empty names included). A damaged list gives the names
// of the tasks before the damage; an absent or unreadable one appends nothing. Only Read
// makes the names the whole truth.
STaskListOutcome CollectProtectedNames(std::vector<std::u16string>& names);
STaskListOutcome CollectProtectedNames(IClientRegistry& registry, std::vector<std::u16string>& names);
// The same for a task list file named directly.
STaskListOutcome CollectProtectedNamesFromFile(const std::u16string& path, std::vector<std::u16string>& names);

// One name per link of the tasks, in order.
void AppendProtectedNames(const std::vector<CTaskInfo>& tasks, std::vector<std::u16string>& names);
void AppendProtectedNames(const CTaskInfo& task, std::vector<std::u16string>& names);
// A file name without its last extension: everything from the last '.' before the first NUL
// is cut; a name without such a '.' is kept whole.
std::u16string ProtectedNameOf(std::u16string fileName);

// The file name of a file link, or empty for any other link text, one that does not parse,
// or null. The text is taken up to its first NUL.
std::u16string GetLinkFileName(const char16_t* linkText);

}  // namespace pellorin
