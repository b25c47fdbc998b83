// A report that the support module failed to take is kept on disk, so that the user's
// description is not lost: where the file goes and what it holds. Portable and tested natively.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pellorin {

// Beside the client's error log: AppDataPath, a backslash unless it ends in one, the client's
// name ("Pellorin" when empty), "-unsent-report-", the time in UTC as YYYYMMDDTHHMMSSZ, "-",
// the process id and ".txt". Empty when there is no data folder, when the time is before 1970 or
// has no calendar date of four-digit year, or when the path would not fit kMaxPathChars.
std::u16string BuildUnsentReportPath(std::u16string_view appDataPath, std::u16string_view appName,
                                     std::int64_t utcSeconds, std::uint32_t processId);

// The file's bytes: UTF-8 behind a byte-order mark (older Notepads read a file as ANSI without
// one), "Subject: " and the subject, an empty line, then the body exactly as it was handed
// over, line breaks included. A lone surrogate, which UTF-8 cannot hold, becomes U+FFFD.
std::string FormatUnsentReport(std::u16string_view subject, std::u16string_view body);

}  // namespace pellorin
