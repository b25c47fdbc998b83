#include "cleanup/file_deletion.h"

#include <gtest/gtest.h>

#include "tests/cleanup/cleanup_fakes.h"

namespace pellorin {

namespace {

const StillAsJudged kAnyFile = [](const SFileStamp&) { return true; };

TEST(FileDeletion, FilesInUseAreScheduledAndFailuresAreSilent) {
  CFakeRemover remover;
  remover.inUse = {u"b", u"c"};
  remover.canSchedule = false;
  const std::vector<SDeletionResult> results = DeleteOrScheduleFiles(remover, {u"a", u"b", u"c", u"d"}, kAnyFile);
  EXPECT_EQ(remover.calls, (std::vector<std::u16string>{u"delete:a", u"delete:b", u"schedule:b", u"delete:c",
                                                         u"schedule:c", u"delete:d"}));
  ASSERT_EQ(results.size(), 4u);
  EXPECT_EQ(results[1].outcome, EDeletionOutcome::NotScheduled);
  EXPECT_EQ(results[1].schedule.systemError, 5u);
}

// Only a file that is there and held or refused waits for the next start; one that is not the
// file judged any more is left alone.
TEST(FileDeletion, WhichRefusalsAreScheduled) {
  struct SCase {
    ERemoveFailure failure;
    EDeletionOutcome outcome;
    std::size_t calls;
  };
  const SCase cases[] = {
      {ERemoveFailure::None, EDeletionOutcome::Deleted, 1},
      {ERemoveFailure::InUse, EDeletionOutcome::Scheduled, 2},
      {ERemoveFailure::Denied, EDeletionOutcome::Scheduled, 2},
      {ERemoveFailure::NotFound, EDeletionOutcome::LeftAlone, 1},
      {ERemoveFailure::NotAFile, EDeletionOutcome::Changed, 1},
      {ERemoveFailure::Changed, EDeletionOutcome::Changed, 1},
      {ERemoveFailure::Other, EDeletionOutcome::LeftAlone, 1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.failure));
    CFakeRemover remover;
    if (c.failure != ERemoveFailure::None) remover.refusals[u"f"] = c.failure;
    const SDeletionResult result = DeleteOrScheduleFile(remover, u"f", kAnyFile);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.deletion.failure, c.failure);
    EXPECT_EQ(remover.calls.size(), c.calls);
  }
}

}  // namespace

}  // namespace pellorin
