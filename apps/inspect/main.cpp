// purgelet-inspect: read-only views of the link parser, the task list, the cleanup plan and the
// journal of past passes.
#include <cstdio>
#include <string>

#include "apps/inspect/inspect.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

using namespace pellorin;

namespace {

int Dispatch(const Args& all) {
  // Lines must reach us byte for byte: a carriage return belongs to the text.
#ifdef _WIN32
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  return RunInspect(all, stdin, stdout, stderr);
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  Args args;
  for (int i = 1; i < argc; ++i) args.emplace_back(reinterpret_cast<const char16_t*>(argv[i]));
  return Dispatch(args);
}
#else
static std::u16string Widen(const char* s) {
  std::u16string out;
  for (; *s; ++s) out.push_back(static_cast<unsigned char>(*s));
  return out;
}

int main(int argc, char** argv) {
  // Native arguments are taken as Latin-1 bytes; paths in tests are ASCII.
  Args args;
  for (int i = 1; i < argc; ++i) args.push_back(Widen(argv[i]));
  return Dispatch(args);
}
#endif
