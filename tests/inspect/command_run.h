// One purgelet-inspect subcommand run in-process, with files standing in for its standard
// streams (opened in binary, as the program opens its own).
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "apps/inspect/inspect.h"
#include "tests/support/temp_folder.h"

namespace pellorin {

struct SCommandRun {
  int code;
  std::string out;
  std::string err;
};

using InspectCommand = int (*)(const Args&, std::FILE*, std::FILE*, std::FILE*);

inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline SCommandRun RunCommand(InspectCommand command, const Args& args, const std::string& input = {}) {
  const CTempFolder folder;
  const std::filesystem::path inPath = folder.path() / "stdin";
  const std::filesystem::path outPath = folder.path() / "stdout";
  const std::filesystem::path errPath = folder.path() / "stderr";
  std::ofstream(inPath, std::ios::binary) << input;
  std::FILE* in = std::fopen(inPath.string().c_str(), "rb");
  std::FILE* out = std::fopen(outPath.string().c_str(), "wb");
  std::FILE* err = std::fopen(errPath.string().c_str(), "wb");
  const int code = command(args, in, out, err);
  std::fclose(in);
  std::fclose(out);
  std::fclose(err);
  return {code, ReadWholeFile(outPath), ReadWholeFile(errPath)};
}

}  // namespace pellorin
