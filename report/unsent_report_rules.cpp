#include "report/unsent_report_rules.h"

#include <cstdio>
#include <ctime>

#include "platform/file_system.h"
#include "platform/text/utf8.h"
#include "platform/time64.h"
#include "report/report_rules.h"

namespace pellorin {

namespace {

void AppendUtf8(std::string& out, std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (IsSurrogate(c)) {
      c = 0xFFFD;
    }
    unsigned char bytes[4];
    out.append(reinterpret_cast<const char*>(bytes), EncodeUtf8(c, bytes));
  }
}

}  // namespace

std::u16string BuildUnsentReportPath(std::u16string_view appDataPath, std::u16string_view appName,
                                     std::int64_t utcSeconds, std::uint32_t processId) {
  if (appDataPath.empty()) return {};
  std::tm t{};
  // Four digits of year from 1970 on, on both builds (Windows' calendar stops at 3000, the C
  // library's of the native build goes on into negative years).
  if (utcSeconds < 0 || !GmTime64(utcSeconds, &t) || t.tm_year + 1900 > 9999) return {};
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "-unsent-report-%04d%02d%02dT%02d%02d%02dZ-%lu.txt", t.tm_year + 1900,
                t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, static_cast<unsigned long>(processId));
  std::u16string path(appDataPath);
  if (path.back() != u'\\') path += u'\\';
  path += appName.empty() ? std::u16string_view(kProductName) : appName;
  for (const char* c = stamp; *c != '\0'; ++c) path += static_cast<char16_t>(*c);
  if (path.size() + 1 > kMaxPathChars) return {};
  return path;
}

std::string FormatUnsentReport(std::u16string_view subject, std::u16string_view body) {
  std::string out = "\xEF\xBB\xBFSubject: ";
  AppendUtf8(out, subject);
  out += "\r\n\r\n";
  AppendUtf8(out, body);
  return out;
}

}  // namespace pellorin
