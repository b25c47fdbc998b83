#include "tasklist/task_list_state.h"

#include <gtest/gtest.h>

namespace pellorin {

namespace {

// Only what the system says is not there is "no tasks"; every other failure keeps every file.
TEST(TaskListFailure, AbsentOnlyWhenTheSystemSaysNotThere) {
  using enum ETaskListState;
  using enum ETaskListReason;
  const struct {
    ETaskListReason reason;
    ETaskListState state;
    bool mayChangeSoon;
  } cases[] = {
      {None, Read, false},
      {NoClientKey, Absent, false},
      {NoDataFolderValue, Absent, false},
      {NoDataFolder, Absent, false},
      {NoFile, Absent, false},
      {DataFolderEmpty, Unreadable, false},
      {DataFolderOtherType, Unreadable, false},
      {DataFolderMalformed, Unreadable, false},
      {DataFolderTooLong, Unreadable, false},
      {DataFolderUnknownVariable, Unreadable, false},
      {DataFolderQueryFailed, Unreadable, false},
      {DataFolderUnreachable, Unreadable, false},
      {PathTooLong, Unreadable, false},
      {FileRefused, Unreadable, true},
      {ReadFailed, Unreadable, true},
  };
  for (const auto& c : cases) {
    const STaskListOutcome outcome = TaskListFailure(c.reason, 32);
    EXPECT_EQ(outcome.state, c.state) << TaskListReasonName(c.reason);
    EXPECT_EQ(outcome.reason, c.reason);
    EXPECT_EQ(outcome.systemError, 32u);
    EXPECT_EQ(MayChangeSoon(c.reason), c.mayChangeSoon) << TaskListReasonName(c.reason);
  }
}

}  // namespace

}  // namespace pellorin
