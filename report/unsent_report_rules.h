// The report is kept on disk from before it is handed to the support module until the module's
// Send returns, so that the user's description is not lost whatever the module does: where the
// file goes, what it holds, and how it is made. Portable and tested natively.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pellorin {

// Beside the client's error log: AppDataPath, a backslash unless it ends in one, the client's
// name ("Pellorin" when empty), "-unsent-report-", the time in UTC as YYYYMMDDTHHMMSSZ, "-",
// the process id, for the second and later copies of that name "-" and the copy's number, and
// ".txt". Empty when there is no data folder, when the time is before 1970 or has no calendar
// date of four-digit year, or when the path would not fit kMaxPathChars.
std::u16string BuildUnsentReportPath(std::u16string_view appDataPath, std::u16string_view appName,
                                     std::int64_t utcSeconds, std::uint32_t processId, unsigned copy = 1);

// The file's bytes: UTF-8 behind a byte-order mark (older Notepads read a file as ANSI without
// one), "Subject: " and the subject, an empty line, then the body exactly as it was handed
// over, line breaks included. A lone surrogate, which UTF-8 cannot hold, becomes U+FFFD.
std::string FormatUnsentReport(std::u16string_view subject, std::u16string_view body);

enum class EFileStep {
  kDone,
  kTaken,   // something of that name is there: it stays as it is
  kFailed,  // anything else
};

// The file system calls that making a kept report takes; the program's are the system's.
class IKeptReportFiles {
 public:
  virtual ~IKeptReportFiles() = default;
  // Makes `path` as a new file (never opening one that is there) and writes all of `bytes` to
  // it, on disk before it returns. After kFailed part of the file may be there.
  virtual EFileStep CreateAndWrite(const std::u16string& path, std::string_view bytes) = 0;
  // Gives the file `from` the name `to`, unless something of that name is there (kTaken).
  virtual EFileStep RenameToNew(const std::u16string& from, const std::u16string& to) = 0;
  virtual void Remove(const std::u16string& path) = 0;
};

// How many names KeepReportIn tries before it gives up on a folder.
inline constexpr unsigned kUnsentReportCopies = 100;

// Keeps `bytes` in `folder` as a new file of the first free name BuildUnsentReportPath gives for
// copy 1, 2, ...: never over another file, never appended to one. The whole file is written
// under a temporary name in the same folder (the report's name ending in ".tmp") and only then
// renamed into place, so that no file of a report's name ever holds less than the whole report.
// Returns the file's path; empty when it could not be kept there, and then nothing of the
// attempt is left.
std::u16string KeepReportIn(IKeptReportFiles& files, std::u16string_view folder, std::u16string_view appName,
                            std::int64_t utcSeconds, std::uint32_t processId, std::string_view bytes);

}  // namespace pellorin
