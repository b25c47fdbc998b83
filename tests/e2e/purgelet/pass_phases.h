// Where the time of one pass goes: the pass's seams wrapped so that each call adds its time to a
// phase. Phases nest (the scan rule runs inside the listing's visit, a deletion's check inside
// the deletion), and each phase counts only its own time, never that of a phase inside it; the
// pass's own work between seams is what is left. For purgelet-timing-helper pass --phases.
#pragma once

#include <cstdint>
#include <cstdio>

#include "cleanup/cleanup_env.h"

namespace timing {

enum EPhase {
  kStart,       // process creation to the helper's first line: the loader, its DLLs, the C runtime
  kSetUp,       // around the pass: the pass lock, the program's folder, the journal's folder
  kSettings,    // config\preferences.ini
  kDisk,        // the drive's free space
  kRegistry,    // the client's key: opened, LastCleanTime read and written
  kTaskList,    // the task list read and its links parsed to names
  kListing,     // FindFirstFileW/FindNextFileW and each entry's conversion to a listing entry
  kScanRule,    // each listed entry judged: its age, and the entry kept
  kLocalTime,   // the C library's local-time conversion, wherever it is called
  kDeletion,    // the deletion calls: open, read the stamp, disposition, close
  kCheck,       // the check of the stamp the deletion's handle read
  kJournal,     // the journal's file: the folder made, opened, locked, appended to
  kPassOther,   // everything else of the pass: the decision's matching, the records' text, ...
  kPhaseCount
};

// The seams of `inner`, each call timed. Lives as long as the pass that uses Env().
class CTimedSeams {
 public:
  explicit CTimedSeams(const pellorin::SCleanupEnv& inner);
  ~CTimedSeams();
  const pellorin::SCleanupEnv& Env() const;

 private:
  struct SImpl;
  SImpl* impl_;
};

// Notes how long the process took to reach its first line (kStart); call it first thing.
void NoteProcessStart();

// Times what runs inside: kSetUp, or kPassOther while a CPassTimer inside it lives.
class CSetUpTimer {
 public:
  CSetUpTimer();
  ~CSetUpTimer();
};
class CPassTimer {
 public:
  CPassTimer();
  ~CPassTimer();
};

// One line per phase: milliseconds, share of the pass and time per deletion call; then the
// whole pass.
void PrintPhases(std::FILE* out);

// What one call of each piece of the per-file work costs, in microseconds, from the median of
// five runs over the entries of `folder`: the bare listing, the listing seam, the scan with its
// rule, the file-time and local-time conversions, one allocation.
void PrintCallCosts(std::FILE* out, const std::u16string& folder);

}  // namespace timing
