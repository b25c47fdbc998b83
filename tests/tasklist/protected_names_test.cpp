#include "tasklist/protected_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fake_registry.h"
#include "tests/support/task_list_writer.h"
#include "tests/support/temp_folder.h"

namespace pellorin {

namespace {

constexpr const char16_t* kHash = u"0123456789ABCDEF0123456789ABCDEF";

std::u16string FileLink(const std::u16string& name) { return u"mivra://|file|" + name + u"|1000|" + kHash + u"|/"; }

std::vector<std::u16string> NamesOf(const std::vector<std::vector<std::u16string>>& linksPerTask) {
  std::vector<CTaskInfo> tasks(linksPerTask.size());
  for (std::size_t i = 0; i < tasks.size(); ++i) tasks[i].links = linksPerTask[i];
  std::vector<std::u16string> names;
  AppendProtectedNames(tasks, names);
  return names;
}

using Names = std::vector<std::u16string>;

}  // namespace

TEST(ProtectedNames, LastExtensionIsCut) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"Movie.avi", u"Movie"},
      {u"a.b.c", u"a.b"},
      {u"README", u"README"},
      {u".hidden", u""},
      {u"trailing.", u"trailing"},
      {u"", u""},
      // The search sees the name up to its first NUL; without a '.' there the name stays whole.
      {std::u16string(u"a.b\0c.d", 7), u"a"},
      {std::u16string(u"abc\0.txt", 8), std::u16string(u"abc\0.txt", 8)},
  };
  for (const auto& [file, name] : cases) EXPECT_EQ(ProtectedNameOf(file), name);
}

TEST(ProtectedNames, OnlyFileLinksHaveAFileName) {
  EXPECT_EQ(GetLinkFileName(FileLink(u"Movie.avi").c_str()), u"Movie.avi");
  EXPECT_EQ(GetLinkFileName((u"ed2k://|file|My%20Show.mkv|5|" + std::u16string(kHash) + u"|/").c_str()),
            u"My Show.mkv");
  const char16_t* others[] = {
      u"mivra://|torrent|Show|C:\\t\\show.torrent|/",
      u"ed2k://|server|10.0.0.1|4661|/",
      u"ed2k://|serverlist|http://host/list.met|/",
      u"mivra://|url|http://host/a.avi|/",
      u"http://host/dir/movie.avi",
      u"mivra://|xtp|http://host/dir/movie.avi|/",
      u"not a link",
      u"",
      nullptr,
  };
  for (const char16_t* text : others) EXPECT_EQ(GetLinkFileName(text), u"") << (text ? "text" : "null");
}

TEST(ProtectedNames, OneNamePerLinkInTaskAndLinkOrder) {
  EXPECT_EQ(NamesOf({{FileLink(u"a.avi"), FileLink(u"b.c.mkv"), FileLink(u"README")}}), (Names{u"a", u"b.c", u"README"}));
  EXPECT_EQ(NamesOf({{FileLink(u"same.avi")}, {FileLink(u"same.avi")}}), (Names{u"same", u"same"}));
  // A link that names no file protects everything downstream: its name is empty.
  EXPECT_EQ(NamesOf({{u"mivra://|torrent|Show|C:\\t\\show.torrent|/"}}), (Names{u""}));
  EXPECT_EQ(NamesOf({{}, {}}), Names{});
  // A NUL inside a stored link text ends the text the parser sees.
  EXPECT_EQ(NamesOf({{FileLink(u"x.avi") + std::u16string(1, u'\0') + u"tail"}}), (Names{u"x"}));
}

TEST(ProtectedNames, CollectedFromTheLocatedTaskList) {
  CTempFolder dir;
  const TaskGroups groups = {{{STaskFixture{1, u"t", 2, u"u", 3, {FileLink(u"Movie.avi"), u"garbage"}}},
                              {},
                              {STaskFixture{4, u"", 5, u"", 6, {FileLink(u".hidden")}}}}};
  ASSERT_TRUE(WriteFileBytes(dir.path() / "TaskList.pqx", TaskListBytes(groups, {CharForm::Narrow})));
  CFakeRegistry registry;
  registry.texts[u"AppDataPath"] = dir.path().u16string();

  Names names{u"kept"};
  ASSERT_EQ(CollectProtectedNames(registry, names).state, ETaskListState::Read);
  EXPECT_EQ(names, (Names{u"kept", u"Movie", u"", u""}));

  std::filesystem::remove(dir.path() / "TaskList.pqx");
  names = {u"kept"};
  EXPECT_EQ(CollectProtectedNames(registry, names).state, ETaskListState::Absent);
  EXPECT_EQ(names, Names{u"kept"});
  std::filesystem::create_directory(dir.path() / "TaskList.pqx");
  EXPECT_EQ(CollectProtectedNames(registry, names).state, ETaskListState::Unreadable);
  EXPECT_EQ(names, Names{u"kept"});
  registry.keyExists = false;
  EXPECT_EQ(CollectProtectedNames(registry, names).state, ETaskListState::Absent);
  EXPECT_EQ(names, Names{u"kept"});
}

// A damaged file gives the names of the tasks read before the damage, and says it is damaged.
TEST(ProtectedNames, DamagedFileGivesTheNamesBeforeTheDamage) {
  CTempFolder dir;
  const TaskGroups groups = {{{STaskFixture{1, u"", 0, u"", 0, {FileLink(u"first.avi")}},
                               STaskFixture{2, u"", 0, u"", 0, {FileLink(u"second.avi")}}},
                              {},
                              {}}};
  const std::string bytes = TaskListBytes(groups);
  ASSERT_TRUE(WriteFileBytes(dir.path() / "t.pqx", bytes.substr(0, bytes.size() - 12)));
  Names names;
  EXPECT_EQ(CollectProtectedNamesFromFile((dir.path() / "t.pqx").u16string(), names).state, ETaskListState::Damaged);
  EXPECT_EQ(names, Names{u"first"});
}

}  // namespace pellorin
