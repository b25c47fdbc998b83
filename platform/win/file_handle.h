// File handles and file times, as the Windows halves use them. Windows only.
#pragma once

#include <memory>

#include "platform/clock.h"
#include "platform/win/win32.h"

namespace pellorin {

struct SFileHandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
// An open file, closed when it goes. CreateFileW's invalid value is INVALID_HANDLE_VALUE, not
// null: wrap its result with AdoptFileHandle, which keeps a failure empty.
using ScopedFileHandle = std::unique_ptr<void, SFileHandleCloser>;
inline ScopedFileHandle AdoptFileHandle(HANDLE raw) {
  return ScopedFileHandle(raw == INVALID_HANDLE_VALUE ? nullptr : raw);
}

// A file time (UTC) as the local calendar shows it: FileTimeToLocalFileTime, which applies the
// zone's present offset and daylight-saving state whatever the date, then
// FileTimeToSystemTime. False when either refuses it.
bool LocalCalendarOf(const FILETIME& utc, SLocalTime* local);

}  // namespace pellorin
