// Finding and reading the client's task list file, TaskList.pqx in its data folder.
//
// Damaged files: a file that ends early, a string length the format forbids, or counts the
// file cannot hold end the reading where the damage is found, and the file counts as damaged.
// The tasks read completely before that point are still handed out, in order (the task in
// which the damage lies is dropped), so that tools can show them; the cleanup deletes nothing
// on the word of a damaged list. A negative count is no damage: it means "none".
// The reading never allocates on the word of a count: strings are checked against the
// bytes left in the file, and tasks and links are only kept once their bytes were there.
#pragma once

#include <string>
#include <vector>

#include "platform/client_registry.h"
#include "platform/file_system.h"  // kMaxPathChars: paths, like the folder value that leads to them
#include "tasklist/task_info.h"
#include "tasklist/task_list_state.h"

namespace pellorin {

class CArchiveReader;

inline constexpr const char16_t* kTaskListFileName = u"TaskList.pqx";

// Why the AppDataPath value read from the client's key names no folder to look in, or None when
// it does: Missing alone is NoDataFolderValue (nothing to find); a value that is there but
// empty, of another type, malformed, too long, naming an unset variable or refused is a
// DataFolder* reason, which TaskListFailure makes Unreadable. Which bytes make a usable text is
// TextFromRegistryValue's rule, and which references are known AllReferencesKnown's.
ETaskListReason DataFolderValueFailure(const SRegistryText& value);

// The path of the task list: false when it cannot be located, and then *failure (when given)
// says why: Absent only where nothing is there to find (no client key, no AppDataPath, the
// system says the folder is not there); Unreadable where a value or a folder is there but
// cannot be used or reached. A path too long to open is still given: the file may well be
// there, and ReadTaskListFile says it cannot be read.
bool LocateTaskList(IClientRegistry& registry, std::u16string& path, STaskListOutcome* failure = nullptr);

// Appends the tasks of the file to `tasks`: Read, or Damaged with the tasks before the damage.
// Absent (nothing appended) when the system says no such file exists; Unreadable (nothing
// appended) when it cannot be opened (held open by another process, access denied, a folder,
// a path of 260 characters or more, an embedded NUL) or a read fails.
STaskListOutcome ReadTaskListFile(const std::u16string& path, std::vector<CTaskInfo>& tasks);

// The file after it was opened: the header and the three task groups. False when damaged.
bool ReadTaskList(CArchiveReader& reader, std::vector<CTaskInfo>& tasks);
// One signed count and that many task records. Stops at the first damaged record.
void ReadTaskGroup(CArchiveReader& reader, std::vector<CTaskInfo>& tasks);
// One task record; check reader.Failed() before trusting the result.
void ReadTaskInfo(CArchiveReader& reader, CTaskInfo& task);
// One string in the archive's string form; a length the form forbids fails the reader.
std::u16string ReadArchiveString(CArchiveReader& reader);

}  // namespace pellorin
