// The pure rules of the report program: which mode its command line selects, the subject and
// body it hands over, and where the client's error log lies. Portable and tested natively.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/file_system.h"  // kMaxPathChars

namespace pellorin {

inline constexpr const char16_t* kProductName = u"Pellorin";
inline constexpr const char16_t* kDefaultSubject = u"Pellorin Error Report";
inline constexpr const char16_t* kSlowDownloadSubject = u"Download Speed Slow Report";
inline constexpr const char16_t* kDefaultBody = u"Tesvani错误内容:用户未填写";

enum class EReportMode {
  kInteractive,            // empty command line: the user files an error report
  kAutomaticSlowDownload,  // the product's name alone: sent at once, no dialog
  kSlowDownload,           // anything else: the user files a slow-download report
};

// The arguments of a whole process command line, as a GUI program's entry point receives them
// from the C runtime: the program's name (quoted parts included) and every character up to
// U+0020 after it are cut, the rest is kept.
std::u16string_view ArgumentsOfCommandLine(std::u16string_view commandLine);

// Empty arguments: the interactive report; the product's name alone, in any letter case: the
// automatic slow-download report; anything else: the slow-download report with its dialog.
EReportMode ReportModeOf(std::u16string_view arguments);

// The default subject without arguments (or the subject edit's text when it holds one), the
// slow-download subject with any. `subjectControlText` is what the (hidden, never written)
// subject edit holds.
std::u16string ChooseSubject(std::u16string_view subjectControlText, std::u16string_view arguments);
// An empty description becomes kDefaultBody; anything else, blanks and line breaks included, is
// sent as typed.
std::u16string ChooseBody(std::u16string_view description);

inline constexpr std::size_t kAppNameBufferChars = 33;  // including the terminating NUL

// AppDataPath, a backslash unless it ends in one, the client's name ("Pellorin" when empty) and
// ".log". Empty when there is no data folder or when the path would not fit kMaxPathChars.
std::u16string BuildErrorLogPath(std::u16string_view appDataPath, std::u16string_view appName);

// The parameter text that makes Notepad open exactly `path`: quoted, so that a path with blanks
// stays one argument and a path beginning with '/' cannot read as a switch. Empty when the path
// cannot be quoted safely (it holds a quote itself, which no Windows file name does).
std::u16string QuotedNotepadArgument(std::u16string_view path);

}  // namespace pellorin
