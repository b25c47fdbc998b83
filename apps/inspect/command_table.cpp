// The commands of purgelet-inspect, in one table that both the dispatch and the help read, so
// that the help names exactly the commands there are.
#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "apps/inspect/inspect.h"

#ifndef PELLORIN_INSPECT_VERSION
#error "CMake defines PELLORIN_INSPECT_VERSION from the project's version"
#endif

namespace pellorin {

namespace {

constexpr const char* kUsage =
    "usage: purgelet-inspect link [--utf16-hex] | tasklist FILE | plan [--json] [options] | "
    "history [--json] [--file FILE] [--last N] | help | --version";

struct SOption {
  const char* name;
  const char* text;
};

struct SCommand {
  const char16_t* name;
  const char* synopsis;
  const char* description;
  SOption options[6];
  InspectCommandFunction run;
};

const SCommand kCommands[] = {
    {u"link", "link [--utf16-hex]",
     "Reads link texts from standard input, one per line, and writes each parsed link as a line of JSON.",
     {{"--utf16-hex", "each line is UTF-16 code units, 4 hex digits each"}},
     RunLinkCommand},
    {u"tasklist", "tasklist FILE",
     "Shows the tasks of a task list file and the names they protect from the cleanup, as JSON.",
     {},
     RunTaskListCommand},
    {u"plan", "plan [--json] [--settings FILE] [--tasklist FILE] [--now SECONDS] [--last-clean-time SECONDS]",
     "Shows what a cleanup pass would do now and why, and deletes nothing.",
     {{"--json", "one JSON object instead of text"},
      {"--settings FILE", "this settings file instead of config\\preferences.ini beside the program"},
      {"--tasklist FILE", "this task list instead of the client's"},
      {"--now SECONDS", "this time (seconds since 1970, UTC) instead of the clock"},
      {"--last-clean-time SECONDS", "this LastCleanTime instead of the client's"}},
     RunPlanCommand},
    {u"history", "history [--json] [--file FILE] [--last N]",
     "Shows what the passes recorded in Purgelet's journal did, newest first.",
     {{"--json", "the journal's records, as JSON Lines"},
      {"--file FILE", "this journal (and its older file, x.1.jsonl for x.jsonl) instead of Purgelet's own"},
      {"--last N", "only the N newest passes"}},
     RunHistoryCommand},
};

std::string CommandHelp(const SCommand& command) {
  std::string t = "  " + std::string(command.synopsis) + "\n      " + command.description + "\n";
  for (const SOption& option : command.options) {
    if (option.name == nullptr) break;
    const std::string name = option.name;
    t += "      " + name + std::string(name.size() < 28 ? 28 - name.size() : 1, ' ') + option.text + "\n";
  }
  return t;
}

std::string Help(const SCommand* only) {
  std::string t;
  if (only != nullptr) return "usage: purgelet-inspect " + CommandHelp(*only).substr(2);
  t += "purgelet-inspect " PELLORIN_INSPECT_VERSION
       ": what Purgelet reads, would do and did; it only reads.\n\n"
       "usage: purgelet-inspect COMMAND [OPTIONS]\n\ncommands:\n";
  for (const SCommand& command : kCommands) t += CommandHelp(command);
  t += "  help [COMMAND], --help\n      Shows this help, or one command's.\n"
       "  --version\n      Shows the version.\n\n"
       "Exit codes: 0 done; 1 a file named or needed could not be read (tasklist, history), or memory ran out;\n"
       "2 wrong usage.\n";
  return t;
}

int Print(std::FILE* out, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), out);
  return 0;
}

const SCommand* FindCommand(const std::u16string& name) {
  for (const SCommand& command : kCommands) {
    if (name == command.name) return &command;
  }
  return nullptr;
}

int Run(const Args& all, std::FILE* in, std::FILE* out, std::FILE* err) {
  if (all.empty()) return UsageError(err, kUsage);
  const std::u16string& first = all[0];
  if (first == u"--version" && all.size() == 1) return Print(out, "purgelet-inspect " PELLORIN_INSPECT_VERSION "\n");
  if ((first == u"--help" || first == u"help") && all.size() == 1) return Print(out, Help(nullptr));
  if (first == u"help" && all.size() == 2) {
    const SCommand* command = FindCommand(all[1]);
    return command != nullptr ? Print(out, Help(command)) : UsageError(err, kUsage);
  }
  const SCommand* command = FindCommand(first);
  if (command == nullptr) return UsageError(err, kUsage);
  // "plan --help" as other tools take it (a task list file named --help is ./--help).
  if (all.size() == 2 && all[1] == u"--help") return Print(out, Help(command));
  return command->run(Args(all.begin() + 1, all.end()), in, out, err);
}

}  // namespace

int RunInspect(const Args& all, std::FILE* in, std::FILE* out, std::FILE* err) {
  // Whatever escapes a command (memory running out) still ends with an answer of our own.
  try {
    return Run(all, in, out, err);
  } catch (const std::bad_alloc&) {
    std::fprintf(err, "purgelet-inspect: out of memory\n");
  } catch (const std::exception& e) {
    std::fprintf(err, "purgelet-inspect: %s\n", e.what());
  } catch (...) {
    std::fprintf(err, "purgelet-inspect: failed\n");
  }
  return 1;
}

}  // namespace pellorin
