// purgelet-inspect tasklist, run in-process with files standing in for its output streams.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/inspect/command_run.h"
#include "tests/support/task_list_writer.h"
#include "tests/support/temp_folder.h"

namespace pellorin {

namespace {

SCommandRun RunTaskList(const Args& args) { return RunCommand(RunTaskListCommand, args); }

const std::u16string kFile = u"mivra://|file|Movie.avi|5|0123456789ABCDEF0123456789ABCDEF|/";

}  // namespace

TEST(InspectTaskList, TasksAndTheirNamesAsOneJsonObject) {
  CTempFolder dir;
  const TaskGroups groups = {{{STaskFixture{4294967295u, u"t\"1\u00E9", 7, u"", 18446744073709551615ull, {kFile, u"x"}}},
                              {},
                              {STaskFixture{0, u"", 0, std::u16string(u"a\0b", 3), 0, {}}}}};
  ASSERT_TRUE(WriteFileBytes(dir.path() / "t.pqx", TaskListBytes(groups)));
  const SCommandRun run = RunTaskList({(dir.path() / "t.pqx").u16string()});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out,
            "{\"tasks\":[{\"value1\":4294967295,\"text1\":\"t\\\"1\\u00e9\",\"value2\":7,\"text2\":\"\","
            "\"value64\":18446744073709551615,\"links\":[\"mivra://|file|Movie.avi|5|"
            "0123456789ABCDEF0123456789ABCDEF|/\",\"x\"]},"
            "{\"value1\":0,\"text1\":\"\",\"value2\":0,\"text2\":\"a\\u0000b\",\"value64\":0,\"links\":[]}],"
            "\"names\":[\"Movie\",\"\"],\"state\":\"read\"}\n");
}

TEST(InspectTaskList, UnopenableDamagedAndWrongArguments) {
  CTempFolder dir;
  const SCommandRun missing = RunTaskList({(dir.path() / "absent.pqx").u16string()});
  EXPECT_EQ(missing.code, 1);
  EXPECT_EQ(missing.out, "{\"tasks\":null,\"names\":[],\"state\":\"absent\"}\n");
  const SCommandRun folder = RunTaskList({dir.path().u16string()});
  EXPECT_EQ(folder.code, 1);
  EXPECT_EQ(folder.out, "{\"tasks\":null,\"names\":[],\"state\":\"unreadable\"}\n");

  const std::string bytes = TaskListBytes({{{STaskFixture{1, u"", 0, u"", 0, {kFile}}, STaskFixture{2, u"", 0, u"", 0, {kFile}}}}});
  ASSERT_TRUE(WriteFileBytes(dir.path() / "d.pqx", bytes.substr(0, bytes.size() - 20)));
  const SCommandRun damaged = RunTaskList({(dir.path() / "d.pqx").u16string()});
  EXPECT_EQ(damaged.code, 0);
  EXPECT_EQ(damaged.out,
            "{\"tasks\":[{\"value1\":1,\"text1\":\"\",\"value2\":0,\"text2\":\"\",\"value64\":0,\"links\":"
            "[\"mivra://|file|Movie.avi|5|0123456789ABCDEF0123456789ABCDEF|/\"]}],\"names\":[\"Movie\"],"
            "\"state\":\"damaged\"}\n");

  EXPECT_EQ(RunTaskList({}).code, 2);
  EXPECT_EQ(RunTaskList({u"a", u"b"}).code, 2);
}

}  // namespace pellorin
