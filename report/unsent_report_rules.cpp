#include "report/unsent_report_rules.h"

#include <cstdio>
#include <ctime>

#include "platform/file_system.h"
#include "platform/text/utf8.h"
#include "platform/time64.h"
#include "report/report_rules.h"

namespace pellorin {

std::u16string BuildUnsentReportPath(std::u16string_view appDataPath, std::u16string_view appName,
                                     std::int64_t utcSeconds, std::uint32_t processId, unsigned copy) {
  if (appDataPath.empty() || copy == 0) return {};
  std::tm t{};
  // Four digits of year from 1970 on, on both builds (Windows' calendar stops at 3000, the C
  // library's of the native build goes on into negative years).
  if (utcSeconds < 0 || !GmTime64(utcSeconds, &t) || t.tm_year + 1900 > 9999) return {};
  char stamp[80];
  int n = std::snprintf(stamp, sizeof stamp, "-unsent-report-%04d%02d%02dT%02d%02d%02dZ-%lu", t.tm_year + 1900,
                        t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, static_cast<unsigned long>(processId));
  if (copy > 1) n += std::snprintf(stamp + n, sizeof stamp - n, "-%u", copy);
  std::snprintf(stamp + n, sizeof stamp - n, ".txt");
  std::u16string path(appDataPath);
  if (path.back() != u'\\') path += u'\\';
  path += appName.empty() ? std::u16string_view(kProductName) : appName;
  for (const char* c = stamp; *c != '\0'; ++c) path += static_cast<char16_t>(*c);
  if (path.size() + 1 > kMaxPathChars) return {};
  return path;
}

std::string FormatUnsentReport(std::u16string_view subject, std::u16string_view body) {
  std::string out = "\xEF\xBB\xBFSubject: ";
  AppendUtf8(subject, out);
  out += "\r\n\r\n";
  AppendUtf8(body, out);
  return out;
}

std::u16string KeepReportIn(IKeptReportFiles& files, std::u16string_view folder, std::u16string_view appName,
                            std::int64_t utcSeconds, std::uint32_t processId, std::string_view bytes) {
  // Written once, then offered one name after the other: a rename that finds the name taken
  // leaves both files as they were.
  std::u16string written;
  for (unsigned copy = 1; copy <= kUnsentReportCopies; ++copy) {
    const std::u16string path = BuildUnsentReportPath(folder, appName, utcSeconds, processId, copy);
    if (path.empty()) break;
    if (written.empty()) {
      // The same length as the report's name, so it fits wherever that does.
      std::u16string temporary = path.substr(0, path.size() - 4) + u".tmp";
      const EFileStep step = files.CreateAndWrite(temporary, bytes);
      // Another run's file, whole or not: it stays, and the next name brings the next temporary one.
      if (step == EFileStep::kTaken) continue;
      if (step == EFileStep::kFailed) {
        files.Remove(temporary);
        return {};
      }
      written = std::move(temporary);
    }
    const EFileStep step = files.RenameToNew(written, path);
    if (step == EFileStep::kDone) return path;
    if (step == EFileStep::kFailed) break;
  }
  if (!written.empty()) files.Remove(written);
  return {};
}

}  // namespace pellorin
