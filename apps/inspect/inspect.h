// Subcommands of purgelet-inspect. Each takes the arguments after its own name and the
// process's standard streams (binary: no CR/LF translation) and returns the exit code.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace pellorin {

using Args = std::vector<std::u16string>;

using InspectCommandFunction = int (*)(const Args& args, std::FILE* in, std::FILE* out, std::FILE* err);

// link [--utf16-hex]: one JSON line per input line (only LF ends one); {"link":null} for a text
// the factory rejects, {"error":"bad input"} for a line that is not UTF-8 (or hex groups).
int RunLinkCommand(const Args& args, std::FILE* in, std::FILE* out, std::FILE* err);
// tasklist FILE: the tasks, their names and the list's state as one JSON object; exit code 1
// when the file is absent or unreadable (0 for a damaged one).
int RunTaskListCommand(const Args& args, std::FILE* in, std::FILE* out, std::FILE* err);
int RunPlanCommand(const Args& args, std::FILE* in, std::FILE* out, std::FILE* err);
int RunHistoryCommand(const Args& args, std::FILE* in, std::FILE* out, std::FILE* err);

// The whole program: all its arguments, the command's name first; also help and --version.
int RunInspect(const Args& all, std::FILE* in, std::FILE* out, std::FILE* err);

// Usage errors: one line on stderr, exit code 2.
int UsageError(std::FILE* err, const char* message);

}  // namespace pellorin
