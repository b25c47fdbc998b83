// Finding and reading the client's task list file, TaskList.pqx in its data folder.
//
// Damaged files: a file that ends early, a string length the format forbids, or counts the
// file cannot hold end the reading where the damage is found. The tasks read completely
// before that point are kept, in order, and the task in which the damage lies is dropped.
// Keeping them is the cautious choice: every task that is kept protects its files from the
// cleanup, while dropping all of them would leave every old temporary file unprotected.
// The reading never allocates on the word of a count: strings are checked against the
// bytes left in the file, and tasks and links are only kept once their bytes were there.
#pragma once

#include <string>
#include <vector>

#include "platform/client_registry.h"
#include "tasklist/task_info.h"

class CArchiveReader;

inline constexpr const char16_t* kTaskListFileName = u"TaskList.pqx";
// Paths, like the folder value that leads to them, hold fewer than 260 characters.
inline constexpr std::size_t kMaxPathChars = 260;

// The path of the task list: false when the client's key cannot be opened, its data folder
// is missing or unusable, or the path would be too long to open.
bool LocateTaskList(IClientRegistry& registry, std::u16string& path);

// Appends the tasks of the file to `tasks`. False only when the file cannot be opened
// (missing, held open by another process, a path of 260 characters or more); a damaged
// file gives true and the tasks before the damage, and sets *damaged when asked.
bool ReadTaskListFile(const std::u16string& path, std::vector<CTaskInfo>& tasks, bool* damaged = nullptr);

// The file after it was opened: the header and the three task groups. False when damaged.
bool ReadTaskList(CArchiveReader& reader, std::vector<CTaskInfo>& tasks);
// One signed count and that many task records. Stops at the first damaged record.
void ReadTaskGroup(CArchiveReader& reader, std::vector<CTaskInfo>& tasks);
// One task record; check reader.Failed() before trusting the result.
void ReadTaskInfo(CArchiveReader& reader, CTaskInfo& task);
// One string in the archive's string form; a length the form forbids fails the reader.
std::u16string ReadArchiveString(CArchiveReader& reader);
