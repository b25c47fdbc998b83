// What became of one attempt to read the client's task list. Only Absent means "no tasks":
// a list that is there but cannot be read, or is damaged, may name files of live downloads
// that nobody can see, so the cleanup must not go by it.
#pragma once

#include <cstdint>

namespace pellorin {

enum class ETaskListState {
  Absent,      // the system says there is no such list: no client key, no AppDataPath value,
               // no data folder, or no file in it
  Read,        // read to the end of its third group
  Damaged,     // opened, but it ends early, holds a length its form forbids, or counts it cannot hold
  Unreadable,  // there, or maybe there, but it could not be found or read: see the reason
};

// Why the state is what it is.
enum class ETaskListReason {
  None,  // Read or Damaged: the file itself decided
  // Absent
  NoClientKey,
  NoDataFolderValue,  // the key has no AppDataPath
  NoDataFolder,       // the system says the folder is not there
  NoFile,             // the system says the file is not there
  // Unreadable: AppDataPath is there but names no folder we can use
  DataFolderEmpty,            // an empty text
  DataFolderOtherType,        // neither REG_SZ nor REG_EXPAND_SZ
  DataFolderMalformed,        // an odd byte count, no terminating NUL, or text after a NUL
  DataFolderTooLong,          // 260 characters or more, as stored or once expanded
  DataFolderUnknownVariable,  // REG_EXPAND_SZ naming a variable that does not exist
  DataFolderQueryFailed,      // the system refused to read the value
  // Unreadable: the folder or the file is there, or may be, but cannot be reached
  DataFolderUnreachable,  // access denied, a network error, a name the system cannot take
  PathTooLong,            // the file's path reaches 260 characters
  FileRefused,            // held open by the client, access denied, not a file
  ReadFailed,             // a read of the open file failed
};

struct STaskListOutcome {
  ETaskListState state = ETaskListState::Absent;
  ETaskListReason reason = ETaskListReason::None;
  std::uint32_t systemError = 0;  // the system's own error code, where it gave one
};

// The outcome of a list that could not be read for `reason`. Absent only for what the system
// says is not there (no client key, no AppDataPath value, no data folder, no file); every other
// reason is Unreadable: a value, a folder or a file is there, or may be, and may name live
// downloads. None is no failure and gives Read.
STaskListOutcome TaskListFailure(ETaskListReason reason, std::uint32_t systemError = 0);

// True for the reasons a moment's wait may change: the client holds the list open only while
// it writes it. A value, a length or a missing variable stays what it is within one pass.
bool MayChangeSoon(ETaskListReason reason);

// A short English word for records and tools ("noClientKey", "fileRefused", ...).
const char* TaskListStateName(ETaskListState state);
const char* TaskListReasonName(ETaskListReason reason);

}  // namespace pellorin
