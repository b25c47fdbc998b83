#include "cleanup/file_deletion.h"

#include <gtest/gtest.h>

#include "tests/cleanup/cleanup_fakes.h"

namespace pellorin {

namespace {

TEST(FileDeletion, FilesInUseAreScheduledAndFailuresAreSilent) {
  CFakeRemover remover;
  remover.inUse = {u"b", u"c"};
  remover.canSchedule = false;
  DeleteOrScheduleFiles(remover, {u"a", u"b", u"c", u"d"});
  EXPECT_EQ(remover.calls, (std::vector<std::u16string>{u"delete:a", u"delete:b", u"schedule:b", u"delete:c",
                                                         u"schedule:c", u"delete:d"}));
}

}  // namespace

}  // namespace pellorin
