// Everything one Purgelet pass touches outside its own memory. The program wires the system's
// implementations and tests wire fakes. purgelet-inspect's dry run wires the system's for what
// it only reads (settings, disk, folder, task list) and its own for the rest: a registry key
// that writes nothing, a remover that deletes nothing, and a clock set to the chosen time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/client_registry.h"
#include "platform/clock.h"
#include "platform/directory_reader.h"
#include "platform/disk_space.h"
#include "platform/file_remover.h"
#include "platform/settings_file.h"
#include "platform/waiter.h"
#include "tasklist/task_list_state.h"

namespace pellorin {

// Where the names of files that tasks still refer to come from.
class IProtectedNameSource {
 public:
  virtual ~IProtectedNameSource() = default;
  // Appends one name per task link. Only Read makes the names the whole truth; Damaged may
  // append the names before the damage.
  virtual STaskListOutcome Collect(std::vector<std::u16string>& names) = 0;
};

// Where a pass leaves its record (cleanup/pass_journal.h), and which files are the record's own.
class IPassJournal {
 public:
  virtual ~IPassJournal() = default;
  // Appends whole records in one write: JSON objects, each with its line feed. `head` (whole
  // lines too) goes first when they start a new file; they never span two files. Failures are
  // silent: the journal never stands in the way of the pass.
  virtual void Append(std::string_view lines, std::string_view head) = 0;
  // True when the file at `path` is one of the journal's own files, however it is written.
  virtual bool IsJournalFile(const std::u16string& path) const = 0;
};

struct SCleanupEnv {
  const ISettingsFile& settings;  // config\preferences.ini
  IClientRegistry& registry;
  const IDiskSpace& disk;
  const IDirectoryReader& directory;
  IFileRemover& remover;
  IProtectedNameSource& names;
  const IClock& clock;
  const IWaiter& waiter;  // between tries of a task list the client holds open
  IPassJournal* journal = nullptr;  // none: no record is left, and no file is the journal's
};

// The settings section and keys of config\preferences.ini.
inline constexpr const char16_t* kSettingsSection = u"Ormel";
inline constexpr const char16_t* kCleanTimeKey = u"CleanTime";
inline constexpr const char16_t* kCleanSpaceKey = u"CleanSpace";
inline constexpr const char16_t* kTempDirKey = u"TempDir";
inline constexpr const char16_t* kLastCleanTimeValue = u"LastCleanTime";
// The profile functions read into buffers of this many characters: one more than the longest
// path the system takes (32,767 characters, in the literal form), so a text that could name a
// folder is read whole, whatever its length.
inline constexpr std::size_t kSettingsTextCapacity = 32768;

}  // namespace pellorin
