// Subcommands of purgelet-inspect. Each takes the arguments after its own name and the
// process's standard streams (binary: no CR/LF translation) and returns the exit code.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace pellorin {

using Args = std::vector<std::u16string>;

using InspectCommandFunction = int (*)(const Args& args, std::FILE* in, std::FILE* out, std::FILE* err);

int RunLinkCommand(const Args& args, std::FILE* in, std::FILE* out, std::FILE* err);
int RunTaskListCommand(const Args& args, std::FILE* in, std::FILE* out, std::FILE* err);
int RunPlanCommand(const Args& args, std::FILE* in, std::FILE* out, std::FILE* err);
int RunHistoryCommand(const Args& args, std::FILE* in, std::FILE* out, std::FILE* err);

// The whole program: all its arguments, the command's name first; also help and --version.
int RunInspect(const Args& all, std::FILE* in, std::FILE* out, std::FILE* err);

// Usage errors: one line on stderr, exit code 2.
int UsageError(std::FILE* err, const char* message);

}  // namespace pellorin
