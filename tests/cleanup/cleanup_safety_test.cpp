// The randomised safety test of the whole cleanup on a real folder (natively, and under Wine
// with the Win32 calls): for random folders and random task lists written in the client's
// format, no file whose path holds a protected name, no young file and nothing inside a
// subfolder is ever deleted, and every other old file is; a preview made just before names
// exactly the files the pass then deletes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "cleanup/purgelet_pass.h"
#include "cleanup/task_list_names.h"
#include "tests/cleanup/cleanup_fakes.h"
#include "tests/cleanup/reference_matching.h"
#include "tests/support/file_time.h"
#include "tests/support/task_list_writer.h"
#include "tests/support/temp_folder.h"

namespace pellorin {

namespace {

namespace fs = std::filesystem;
constexpr std::int64_t kDay = 86400;
constexpr int kMinAgeDays = 10;

std::u16string RandomName(std::mt19937& rng) {
  static constexpr char kChars[] = "abcdeABCDE01._-";
  std::u16string name(3 + rng() % 10, u'a');
  for (char16_t& c : name) c = static_cast<char16_t>(kChars[rng() % (sizeof kChars - 1)]);
  if (name.back() == u'.') name.back() = u'x';  // Windows drops a file name's trailing dots
  return name;
}

std::u16string RandomizeCase(std::u16string text, std::mt19937& rng) {
  for (char16_t& c : text) {
    if (rng() % 2 && c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    else if (rng() % 2 && c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  }
  return text;
}

void SetAge(const fs::path& path, std::int64_t now, std::int64_t secondsOld) {
  ASSERT_TRUE(SetLastWriteTime(path, now - secondsOld)) << path.string();
}

struct STrial {
  std::set<std::u16string> oldFiles, youngFiles, nestedFiles;  // full paths as the scan builds them
  std::vector<std::u16string> expectedNames;                   // what the task list protects
};

STrial MakeTrial(std::mt19937& rng, const fs::path& folder, const fs::path& taskList, std::int64_t now) {
  STrial trial;
  const std::u16string dir = folder.u16string();
  std::set<std::u16string> foldedNames;  // Windows folders are blind to case
  std::vector<std::u16string> files;
  for (int i = 0, count = 5 + static_cast<int>(rng() % 20); i < count; ++i) {
    const std::u16string name = RandomName(rng);
    if (name == u"." || name == u".." || !foldedNames.insert(ReferenceFold(name)).second) continue;
    std::ofstream(folder / fs::path(name)) << "x";
    // Two hours away from the age boundary, so that a daylight-saving shift cannot cross it.
    const bool old = rng() % 2;
    const std::int64_t age = old ? kMinAgeDays * kDay + 7200 + static_cast<std::int64_t>(rng() % (50 * kDay))
                                 : static_cast<std::int64_t>(rng() % (kMinAgeDays * kDay - 7200));
    SetAge(folder / fs::path(name), now, age);
    (old ? trial.oldFiles : trial.youngFiles).insert(dir + u"\\" + name);
    files.push_back(name);
  }
  for (int i = 0, count = static_cast<int>(rng() % 3); i < count; ++i) {
    const std::u16string sub = u"sub" + std::u16string(1, static_cast<char16_t>(u'0' + i));
    fs::create_directories(folder / fs::path(sub));
    const std::u16string inner = RandomName(rng) + u".tmp";
    std::ofstream(folder / fs::path(sub) / fs::path(inner)) << "x";
    SetAge(folder / fs::path(sub) / fs::path(inner), now, 40 * kDay);
    trial.nestedFiles.insert(dir + u"\\" + sub + u"\\" + inner);
  }

  TaskGroups groups;
  for (int t = 0, tasks = static_cast<int>(rng() % 5); t < tasks; ++t) {
    STaskFixture task;
    for (int l = 0, links = static_cast<int>(rng() % 3); l < links; ++l) {
      if (rng() % 12 == 0) {
        task.links.push_back(u"mivra://|torrent|show|C:\\x");  // not a file link: an empty name
        trial.expectedNames.push_back(u"");
        continue;
      }
      // A piece of a file in the folder, in any case, or a name of its own.
      std::u16string stem = RandomName(rng);
      if (!files.empty() && rng() % 2) {
        const std::u16string& file = files[rng() % files.size()];
        const std::size_t start = rng() % file.size();
        stem = RandomizeCase(file.substr(start, 1 + rng() % (file.size() - start)), rng);
      }
      const std::u16string fileName = stem + u".avi";
      task.links.push_back(u"ed2k://|file|" + fileName + u"|1000|0123456789abcdef0123456789ABCDEF|/");
      trial.expectedNames.push_back(fileName.substr(0, fileName.rfind(u'.')));
    }
    groups[rng() % 3].push_back(task);
  }
  const std::vector<SStringForm> forms = AllStringForms();
  std::ofstream(taskList, std::ios::binary) << TaskListBytes(groups, forms);
  return trial;
}

TEST(CleanupSafety, RandomFoldersAndTaskLists) {
  std::mt19937 rng(5);
  int deleted = 0, spared = 0;  // the rounds must exercise both outcomes
  for (int round = 0; round < 40; ++round) {
    CTempFolder scratch;
    const fs::path folder = scratch.path() / "Temp";
    fs::create_directories(folder);
    const std::int64_t now = SystemClock().Now();
    const STrial trial = MakeTrial(rng, folder, scratch.path() / "TaskList.pqx", now);

    CFakeSettings settings;
    settings.values[u"TempDir"] = folder.u16string();
    CFakeRegistry registry;  // never cleaned
    CFakeDisk disk;          // no free space
    CTaskListFileNameSource names((scratch.path() / "TaskList.pqx").u16string());
    CFixedNowClock clock(now);
    CFakeWaiter waiter;
    const SCleanupEnv env{settings, registry, disk, SystemDirectoryReader(), SystemFileRemover(), names, clock, waiter};
    const SCleanupPlan preview = PlanCleanup(env, EPlanScope::Preview);
    ASSERT_EQ(preview.taskList->state, ETaskListState::Read);
    RunPurgeletPass(env);

    auto exists = [](const std::u16string& path) {
      std::u16string native = path;
      for (char16_t& c : native) c = c == u'\\' ? fs::path::preferred_separator : c;
      return fs::exists(fs::path(native));
    };
    std::set<std::u16string> gone;
    for (const auto& path : trial.oldFiles) {
      if (!exists(path)) gone.insert(path);
    }
    EXPECT_EQ(gone, std::set<std::u16string>(preview.deleteOrder.begin(), preview.deleteOrder.end())) << "round " << round;
    EXPECT_EQ(registry.qwords[u"LastCleanTime"], static_cast<std::uint64_t>(now));
    for (const auto& path : trial.youngFiles) EXPECT_TRUE(exists(path)) << "round " << round << ": young file deleted";
    for (const auto& path : trial.nestedFiles) EXPECT_TRUE(exists(path)) << "round " << round << ": nested file deleted";
    for (const auto& path : trial.oldFiles) {
      const std::u16string folded = ReferenceFold(path);
      bool isProtected = false;
      for (const auto& name : trial.expectedNames) isProtected |= folded.find(ReferenceFold(name)) != std::u16string::npos;
      EXPECT_EQ(exists(path), isProtected) << "round " << round << ": " << std::string(path.begin(), path.end());
      ++(isProtected ? spared : deleted);
    }
  }
  EXPECT_GT(deleted, 50);
  EXPECT_GT(spared, 50);
}

}  // namespace

}  // namespace pellorin
