// tasklist-writer: writes task list files in the client's format.
//
//   tasklist-writer file OUT [--narrow]   one task per line of standard input (UTF-8); the
//                                         line's tab-separated fields are the task's links
//   tasklist-writer seeds DIR             the seed corpus of the task list fuzzer
//   tasklist-writer sample OUT TASKS      the benchmark's task list: TASKS tasks, 3 links each
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "tests/support/task_list_writer.h"

using namespace pellorin;

namespace {

// Lines come from our own scripts; bytes that are not UTF-8 are taken as Latin-1.
std::u16string FromUtf8(const std::string& s) {
  std::u16string out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = s[i];
    const std::size_t extra = c >= 0xF8 ? 0 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    bool ok = extra < s.size() - i;
    for (std::size_t k = 1; ok && k <= extra; ++k) {
      const unsigned char cc = s[i + k];
      ok = (cc & 0xC0) == 0x80;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(c);
      ++i;
      continue;
    }
    i += extra + 1;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::vector<std::u16string> SplitTabs(const std::u16string& line) {
  std::vector<std::u16string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find(u'\t', start);
    std::u16string field = line.substr(start, tab == std::u16string::npos ? tab : tab - start);
    if (!field.empty()) fields.push_back(std::move(field));
    if (tab == std::u16string::npos) return fields;
    start = tab + 1;
  }
}

int WriteFromLines(const char* out, bool narrow) {
  TaskGroups groups;
  std::string line;
  std::uint32_t n = 0;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    STaskFixture task;
    task.value1 = ++n;
    task.links = SplitTabs(FromUtf8(line));
    groups[0].push_back(std::move(task));
  }
  const SStringForm form{narrow ? CharForm::Narrow : CharForm::Wide, LengthForm::Shortest};
  if (!WriteFileBytes(out, TaskListBytes(groups, form))) {
    std::fprintf(stderr, "tasklist-writer: cannot write %s\n", out);
    return 1;
  }
  return 0;
}

int WriteSeeds(const std::filesystem::path& dir) {
  const STaskFixture movie{7, u"Movie", 2, u"D:\\Down", 1234567890123ull,
                        {u"mivra://|file|Movie.avi|734003200|0123456789ABCDEF0123456789ABCDEF|/",
                         u"ed2k://|server|10.0.0.1|4661|/"}};
  const STaskFixture bare{1, u"", 0, u"", 0, {}};
  const STaskFixture torrent{3, u"\u4E2D\u6587", 4, u"x", 5,
                          {u"mivra://|torrent|Show|C:\\t\\show.torrent|f=0,2|/", u"http://host/dir/a.b.c"}};
  std::vector<std::pair<std::string, std::string>> seeds = {
      {"empty_groups", TaskListBytes({})},
      {"one_task_wide", TaskListBytes({{{movie}, {}, {}}})},
      {"one_task_narrow", TaskListBytes({{{movie}, {}, {}}}, SStringForm{CharForm::Narrow})},
      {"three_groups", TaskListBytes({{{movie, bare}, {torrent}, {bare, movie}}})},
  };
  const std::vector<SStringForm> forms = AllStringForms();
  seeds.emplace_back("every_form", TaskListBytes({{{movie, torrent}, {bare}, {movie}}}, forms));
  CTaskListWriter narrowLong;  // lengths in the 16- and 32-bit forms
  narrowLong.U32(0).I32(1).U32(0).U32(1).NarrowBytes(std::string(300, 'n')).U32(2);
  narrowLong.String(u"w", {CharForm::Wide, LengthForm::Dword}).U64(3).I32(1);
  narrowLong.String(u"mivra://|file|a.b|1|0123456789ABCDEF0123456789ABCDEF|/", {CharForm::Narrow, LengthForm::Qword});
  narrowLong.I32(0).I32(0);
  seeds.emplace_back("long_lengths", narrowLong.Bytes());
  CTaskListWriter negative;
  negative.U32(0).I32(-1).I32(1).U32(0).U32(1).String(u"a").U32(2).String(u"b").U64(3).I32(-5).I32(0);
  seeds.emplace_back("negative_counts", negative.Bytes());

  std::filesystem::create_directories(dir);
  for (const auto& [name, bytes] : seeds) {
    if (!WriteFileBytes(dir / name, bytes)) {
      std::fprintf(stderr, "tasklist-writer: cannot write %s\n", (dir / name).string().c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (std::strcmp(argc > 1 ? argv[1] : "", "file") == 0 &&
      (argc == 3 || (argc == 4 && std::strcmp(argv[3], "--narrow") == 0))) {
    return WriteFromLines(argv[2], argc == 4);
  }
  if (argc == 3 && std::strcmp(argv[1], "seeds") == 0) return WriteSeeds(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "sample") == 0) {
    const unsigned long tasks = std::strtoul(argv[3], nullptr, 10);
    return WriteFileBytes(argv[2], TaskListBytes(SampleTaskGroups(tasks, 3))) ? 0 : 1;
  }
  std::fprintf(stderr, "usage: tasklist-writer file OUT [--narrow] < lines | seeds DIR | sample OUT TASKS\n");
  return 2;
}
