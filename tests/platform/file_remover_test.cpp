#include "platform/file_remover.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/directory_reader.h"
#include "tests/support/temp_folder.h"

#ifdef _WIN32
#include "platform/win/win32.h"
#endif

namespace pellorin {

namespace {

namespace fs = std::filesystem;

TEST(FileRemover, DeletesFilesAndSaysWhyNot) {
  const CTempFolder folder;
  const fs::path& dir = folder.path();
  fs::create_directories(dir / "sub");
  std::ofstream(dir / "a.tmp") << "a";
  IFileRemover& remover = SystemFileRemover();
  EXPECT_TRUE(remover.RemoveFile((dir / "a.tmp").u16string()).Done());
  EXPECT_FALSE(fs::exists(dir / "a.tmp"));
  const SRemoveResult gone = remover.RemoveFile((dir / "a.tmp").u16string());
  EXPECT_EQ(gone.failure, ERemoveFailure::NotFound);
  EXPECT_NE(gone.systemError, 0u);
  EXPECT_EQ(remover.RemoveFile((dir / "none" / "a.tmp").u16string()).failure, ERemoveFailure::NotFound);
  EXPECT_EQ(remover.RemoveFile((dir / "sub").u16string()).failure, ERemoveFailure::NotAFile);
  EXPECT_TRUE(fs::exists(dir / "sub"));
}

#ifdef _WIN32
// What DeleteFileW says of a file that is there and held, or marked read-only.
TEST(FileRemover, HeldAndReadOnlyFilesAreThereAndRefused) {
  const CTempFolder folder;
  const std::wstring held = (folder.path() / "held.tmp").wstring();
  const std::wstring readOnly = (folder.path() / "ro.tmp").wstring();
  std::ofstream(folder.path() / "held.tmp") << "h";
  std::ofstream(folder.path() / "ro.tmp") << "r";
  ASSERT_TRUE(SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
  HANDLE h = CreateFileW(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(SystemFileRemover().RemoveFile(U(held.c_str())).failure, ERemoveFailure::InUse);
  CloseHandle(h);
  EXPECT_EQ(SystemFileRemover().RemoveFile(U(readOnly.c_str())).failure, ERemoveFailure::Denied);
  SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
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
  EXPECT_TRUE(SystemFileRemover().RemoveFile(dir.u16string() + u"\\" + listed).Done());
  EXPECT_FALSE(fs::exists(dir / "a\\b"));
  EXPECT_TRUE(fs::exists(dir / "a" / "b"));
#endif
}

}  // namespace

}  // namespace pellorin
