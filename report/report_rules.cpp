#include "report/report_rules.h"

#include "platform/text/ascii_case.h"

namespace pellorin {

namespace {

// The C runtime's start-up code ends the program's name at, and skips after it, every
// character up to U+0020: tabs, but also line breaks, vertical tabs and other controls.
bool IsSpaceOrControl(char16_t c) { return c <= u' '; }

}  // namespace

std::u16string_view ArgumentsOfCommandLine(std::u16string_view commandLine) {
  // The system's command line is NUL-terminated text: nothing after a NUL belongs to it.
  commandLine = commandLine.substr(0, commandLine.find(u'\0'));
  std::size_t i = 0;
  // The program's name ends at the first space or control character outside quotes; quotes
  // may open and close anywhere inside it, as the runtime's start-up code reads it.
  bool quoted = false;
  while (i < commandLine.size() && (quoted || !IsSpaceOrControl(commandLine[i]))) {
    if (commandLine[i] == u'"') quoted = !quoted;
    ++i;
  }
  while (i < commandLine.size() && IsSpaceOrControl(commandLine[i])) ++i;
  return commandLine.substr(i);
}

EReportMode ReportModeOf(std::u16string_view arguments) {
  if (arguments.empty()) return EReportMode::kInteractive;
  if (EqualsIgnoringAsciiCase(arguments, kProductName)) return EReportMode::kAutomaticSlowDownload;
  return EReportMode::kSlowDownload;
}

std::u16string ChooseSubject(std::u16string_view subjectControlText, std::u16string_view arguments) {
  if (!arguments.empty()) return kSlowDownloadSubject;
  if (subjectControlText.empty()) return kDefaultSubject;
  return std::u16string(subjectControlText);
}

std::u16string ChooseBody(std::u16string_view description) {
  if (description.empty()) return kDefaultBody;
  return std::u16string(description);
}

std::u16string BuildErrorLogPath(std::u16string_view appDataPath, std::u16string_view appName) {
  if (appDataPath.empty()) return {};
  std::u16string path(appDataPath);
  if (path.back() != u'\\') path += u'\\';
  path += appName.empty() ? std::u16string_view(kProductName) : appName;
  path += u".log";
  if (path.size() + 1 > kMaxPathChars) return {};
  return path;
}

std::u16string QuotedNotepadArgument(std::u16string_view path) {
  if (path.empty() || path.find(u'"') != std::u16string_view::npos) return {};
  std::u16string quoted;
  quoted.reserve(path.size() + 2);
  quoted += u'"';
  quoted += path;
  quoted += u'"';
  return quoted;
}

}  // namespace pellorin
