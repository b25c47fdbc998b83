#include "platform/file_remover.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/directory_reader.h"
#include "tests/support/file_time.h"
#include "tests/support/temp_folder.h"

#ifdef _WIN32
#include "platform/win/win32.h"
#endif

namespace pellorin {

namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kWritten = 1592222400;  // 2020-06-15 12:00:00 UTC

// A check that says `answer` and keeps what it was shown.
struct SAsked {
  bool answer = true;
  int calls = 0;
  SFileStamp seen;
  StillAsJudged Check() {
    return [this](const SFileStamp& stamp) {
      ++calls;
      seen = stamp;
      return answer;
    };
  }
};

TEST(FileRemover, DeletesOnlyWhatTheCheckStillCallsTheJudgedFile) {
  const CTempFolder folder;
  const fs::path& dir = folder.path();
  fs::create_directories(dir / "sub");
  std::ofstream(dir / "a.tmp") << "a";
  ASSERT_TRUE(SetLastWriteTime(dir / "a.tmp", kWritten));
  IFileRemover& remover = SystemFileRemover();

  SAsked no;
  no.answer = false;
  EXPECT_EQ(remover.RemoveFileIf((dir / "a.tmp").u16string(), no.Check()).failure, ERemoveFailure::Changed);
  EXPECT_TRUE(fs::exists(dir / "a.tmp"));
  // It was shown the file's own attributes and last write, in the local calendar.
  EXPECT_EQ(no.seen.attributes & kFileAttributeDirectory, 0u);
  ASSERT_TRUE(no.seen.hasLocalWriteTime);
  std::int64_t seconds = 0;
  ASSERT_TRUE(SystemClock().LocalToTime(no.seen.localWriteTime, &seconds));
  EXPECT_EQ(seconds, kWritten);

  SAsked yes;
  EXPECT_TRUE(remover.RemoveFileIf((dir / "a.tmp").u16string(), yes.Check()).Done());
  EXPECT_EQ(yes.calls, 1);
  EXPECT_FALSE(fs::exists(dir / "a.tmp"));

  const SRemoveResult gone = remover.RemoveFileIf((dir / "a.tmp").u16string(), yes.Check());
  EXPECT_EQ(gone.failure, ERemoveFailure::NotFound);
  EXPECT_NE(gone.systemError, 0u);
  EXPECT_EQ(remover.RemoveFileIf((dir / "none" / "a.tmp").u16string(), yes.Check()).failure, ERemoveFailure::NotFound);
  // A folder is never deleted, whatever the check would say.
  EXPECT_EQ(remover.RemoveFileIf((dir / "sub").u16string(), yes.Check()).failure, ERemoveFailure::NotAFile);
  EXPECT_TRUE(fs::exists(dir / "sub"));
  EXPECT_EQ(yes.calls, 1);
}

#ifdef _WIN32
// A file that is there and held, or marked read-only, is refused; it is still asked about, so
// a file that took the judged one's name is told apart and never waits for the next start.
TEST(FileRemover, HeldAndReadOnlyFilesAreRefusedButStillJudged) {
  const CTempFolder folder;
  const std::wstring held = (folder.path() / "held.tmp").wstring();
  const std::wstring readOnly = (folder.path() / "ro.tmp").wstring();
  std::ofstream(folder.path() / "held.tmp") << "h";
  std::ofstream(folder.path() / "ro.tmp") << "r";
  ASSERT_TRUE(SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
  HANDLE h = CreateFileW(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  for (const bool answer : {true, false}) {
    SCOPED_TRACE(answer);
    SAsked asked;
    asked.answer = answer;
    const ERemoveFailure refused = answer ? ERemoveFailure::InUse : ERemoveFailure::Changed;
    EXPECT_EQ(SystemFileRemover().RemoveFileIf(U(held.c_str()), asked.Check()).failure, refused);
    const ERemoveFailure marked = answer ? ERemoveFailure::Denied : ERemoveFailure::Changed;
    EXPECT_EQ(SystemFileRemover().RemoveFileIf(U(readOnly.c_str()), asked.Check()).failure, marked);
    EXPECT_EQ(asked.calls, 2);
    EXPECT_NE(asked.seen.attributes & FILE_ATTRIBUTE_READONLY, 0u);
  }
  CloseHandle(h);
  SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_TRUE(fs::exists(held));
  EXPECT_TRUE(fs::exists(readOnly));
}
#else
// A link is judged and deleted as itself; its target stays.
TEST(FileRemover, ALinkIsDeletedAsItself) {
  const CTempFolder folder;
  const fs::path& dir = folder.path();
  std::ofstream(dir / "target") << "t";
  fs::create_symlink(dir / "target", dir / "link");
  SAsked yes;
  EXPECT_TRUE(SystemFileRemover().RemoveFileIf((dir / "link").u16string(), yes.Check()).Done());
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "link")));
  EXPECT_TRUE(fs::exists(dir / "target"));
}
#endif

TEST(FileRemover, WindowsErrorsSorted) {
  const std::pair<std::uint32_t, ERemoveFailure> cases[] = {
      {0, ERemoveFailure::None},       {2, ERemoveFailure::NotFound},  {3, ERemoveFailure::NotFound},
      {5, ERemoveFailure::Denied},     {32, ERemoveFailure::InUse},    {33, ERemoveFailure::InUse},
      {1224, ERemoveFailure::InUse},   {123, ERemoveFailure::Other},   {53, ERemoveFailure::Other},
      {206, ERemoveFailure::Other},
  };
  for (const auto& [error, failure] : cases) EXPECT_EQ(RemoveFailureOfWindowsError(error), failure) << error;
}

// A host file name may hold a backslash; it names that file, never one inside a subfolder.
// Windows names cannot hold one, so there is nothing to make there.
TEST(FileRemover, HostNameWithABackslashIsNoPath) {
#ifdef _WIN32
  GTEST_SKIP() << "no Windows name holds a backslash";
#else
  const CTempFolder folder;
  const fs::path& dir = folder.path();
  fs::create_directories(dir / "a");
  std::ofstream(dir / "a" / "b") << "inside";
  std::ofstream(dir / "a\\b") << "beside";
  std::u16string listed;
  ASSERT_TRUE(SystemDirectoryReader().ForEachEntry(dir.u16string() + u"\\*.*", [&](const SDirectoryEntry& e) {
    if (!(e.attributes & kFileAttributeDirectory)) listed = e.name;
  }));
  EXPECT_EQ(listed.find(u'\\'), std::u16string::npos);
  SAsked yes;
  EXPECT_TRUE(SystemFileRemover().RemoveFileIf(dir.u16string() + u"\\" + listed, yes.Check()).Done());
  EXPECT_FALSE(fs::exists(dir / "a\\b"));
  EXPECT_TRUE(fs::exists(dir / "a" / "b"));
#endif
}

}  // namespace

}  // namespace pellorin
