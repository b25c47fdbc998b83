#include "platform/win/file_handle.h"

namespace pellorin {

bool LocalCalendarOf(const FILETIME& utc, SLocalTime* local) {
  FILETIME shifted{};
  SYSTEMTIME calendar{};
  if (!FileTimeToLocalFileTime(&utc, &shifted) || !FileTimeToSystemTime(&shifted, &calendar)) return false;
  *local = {calendar.wYear, calendar.wMonth, calendar.wDay, calendar.wHour, calendar.wMinute, calendar.wSecond};
  return true;
}

}  // namespace pellorin
