// Whole lines appended to a file that is kept under a size bound: when an append would take the
// file past the bound, the file's lines first move to the older file (replacing what it held)
// and the file starts empty. A line never spans two files, and the two hold at most twice the
// bound.
//
// Several writers may append at once, in one process or in several: every append and every
// turn-over happens under the file's lock, and decides by the file's size at that moment. The
// file is never renamed, only emptied, so the lock every writer holds is always the lock of the
// current file, and no writer can append to a file that has meanwhile become the older one.
//
// The file never stands in its writer's way. A writer waits for another's lock
// kLockWaitMilliseconds at most, and once such a wait has been in vain it only tries, keeping
// what found the lock held for the next append that gets it. A turn-over whose older file cannot
// be made still empties the file, so that the newest lines find room.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/append_file.h"
#include "platform/clock.h"
#include "platform/waiter.h"

namespace pellorin {

class CJournalFile {
 public:
  // `clock` (its steady count) and `waiter` time the waits for the lock; tests give their own.
  CJournalFile(std::u16string path, std::u16string olderPath, std::uint64_t limit, const IClock& clock = SystemClock(),
               const IWaiter& waiter = SystemWaiter())
      : path_(std::move(path)), olderPath_(std::move(olderPath)), limit_(limit), clock_(clock), waiter_(waiter) {}

  // Appends `lines` (one line or several, each with its '\n') in one write, opening the file at
  // the first call; several lines go into one file together. When they turn the file over,
  // `head` (whole lines written before them) goes first in the emptied file, where the bound
  // lets it.
  //
  // While another writer holds the lock, an append waits for it, kLockWaitMilliseconds at most;
  // once one has waited so long in vain, every later append of this object only tries once.
  // Another writer holds the lock for a moment an append, so a wait in vain means a holder
  // that does not let go: a pass then takes its own time and that one wait. Lines that do not
  // get the lock are kept (as long as all that is kept stays within the bound; later ones are
  // dropped) and go first, in the same write, with the next append that gets it, after the head
  // given with the first of them. Never is a line written without the lock: what is still kept
  // when the object goes is lost.
  //
  // True when `lines` went into the file now. False when they did not: they alone are larger
  // than the bound, the file cannot be opened, or emptied at a turn-over, a write failed, or
  // the lock was not had (then they are kept). After a failed write or emptying the file may
  // end in part of a line, or stay full, so nothing more is written through this object.
  bool Append(std::string_view lines, std::string_view head = {});

  // How long an append waits for another writer's; one append takes a moment.
  static constexpr std::int64_t kLockWaitMilliseconds = 5000;

 private:
  // Waits for the lock, unless a wait was in vain before: then tries once.
  bool TakeLock();
  void Keep(std::string_view lines, std::string_view head);
  bool AppendLocked(std::string_view lines, std::string_view head);
  bool TurnOver();
  // The older file a copy of this one, or empty where the copy failed part-way.
  void CopyToOlder();

  std::u16string path_, olderPath_;
  std::uint64_t limit_;
  const IClock& clock_;
  const IWaiter& waiter_;
  CAppendFile file_;
  bool opened_ = false;  // Open was tried
  bool broken_ = false;  // a write failed, or the file could not be opened
  bool onlyTries_ = false;  // an append waited kLockWaitMilliseconds in vain
  // Lines that found the lock held, in order, and the head given with the first of them: the
  // head of later appends holds these lines themselves.
  std::string kept_, keptHead_;
};

}  // namespace pellorin
