// What became of one attempt to read the client's task list. Only Absent means "no tasks":
// a list that is there but cannot be read, or is damaged, may name files of live downloads
// that nobody can see, so the cleanup must not go by it.
#pragma once

namespace pellorin {

enum class ETaskListState {
  Absent,      // no client key, no usable AppDataPath, no data folder, or no file in it
  Read,        // read to the end of its third group
  Damaged,     // opened, but it ends early, holds a length its form forbids, or counts it cannot hold
  Unreadable,  // there, or maybe there, but it could not be opened or read: held open by the
               // client, access denied, a read error, a path too long to open
};

}  // namespace pellorin
