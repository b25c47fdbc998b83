#include "tasklist/task_list_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/stream/archive_reader.h"
#include "platform/code_page.h"
#include "platform/read_only_file.h"
#include "tests/support/fake_registry.h"
#include "tests/support/temp_folder.h"
#include "tests/support/task_list_writer.h"

namespace pellorin {

namespace fs = std::filesystem;

namespace {

struct SReadResult {
  std::vector<CTaskInfo> tasks;
  bool complete = false;
};

SReadResult ReadBytes(const std::string& bytes) {
  CArchiveReader reader(std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
  SReadResult result;
  result.complete = ReadTaskList(reader, result.tasks);
  return result;
}

std::u16string ReadOneString(const std::string& bytes, bool* failed = nullptr) {
  CArchiveReader reader(std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
  std::u16string text = ReadArchiveString(reader);
  if (failed) *failed = reader.Failed();
  return text;
}

STaskFixture Task(std::uint32_t v1, std::u16string t1, std::vector<std::u16string> links = {}) {
  return STaskFixture{v1, std::move(t1), v1 + 1000, u"second", 0x0102030405060708ull + v1, std::move(links)};
}

void ExpectTask(const CTaskInfo& got, const STaskFixture& want) {
  EXPECT_EQ(got.value1, want.value1);
  EXPECT_EQ(got.text1, want.text1);
  EXPECT_EQ(got.value2, want.value2);
  EXPECT_EQ(got.text2, want.text2);
  EXPECT_EQ(got.value64, want.value64);
  EXPECT_EQ(got.links, want.links);
}

// The tasks of all three groups in file order, compared with what was read.
void ExpectTasks(const std::vector<CTaskInfo>& got, const TaskGroups& groups, std::size_t count = SIZE_MAX) {
  std::vector<STaskFixture> want;
  for (const auto& group : groups) want.insert(want.end(), group.begin(), group.end());
  if (count < want.size()) want.resize(count);
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) ExpectTask(got[i], want[i]);
}

// Text that the active ANSI code page can hold, so narrow forms round-trip too.
std::u16string CodePageText() { return AnsiCodePage() == 936 ? u"\u4E2D\u6587 ab" : u"caf\u00E9 \u20AC"; }

}  // namespace

TEST(ArchiveString, LengthFormsOfTheExamples) {
  EXPECT_EQ(ReadOneString(std::string("\x02" "ab", 3)), u"ab");
  EXPECT_EQ(ReadOneString(std::string("\xFF\xFE\xFF\x02" "a\0b\0", 8)), u"ab");
  EXPECT_EQ(ReadOneString("\xFF\x2C\x01" + std::string(300, 'x')), std::u16string(300, u'x'));
  EXPECT_EQ(ReadOneString(std::string("\x00", 1)), u"");
  EXPECT_EQ(ReadOneString(std::string("\xFF\xFE\xFF\x00", 4)), u"");
}

// After the wide marker 0xFFFE is an ordinary 16-bit length.
TEST(ArchiveString, WideLengthFFFEAfterTheMarker) {
  std::string bytes("\xFF\xFE\xFF\xFF\xFE\xFF", 6);
  for (int i = 0; i < 0xFFFE; ++i) bytes += std::string("\x34\x12", 2);
  bool failed = true;
  EXPECT_EQ(ReadOneString(bytes, &failed), std::u16string(0xFFFE, u'\x1234'));
  EXPECT_FALSE(failed);
}

TEST(ArchiveString, EmbeddedNulAndSurrogatesStayAsStored) {
  const std::u16string text(u"a\0b\xD800\xDFFF\xDC00", 6);
  CTaskListWriter writer;
  writer.String(text, {CharForm::Wide, LengthForm::Word});
  EXPECT_EQ(ReadOneString(writer.Bytes()), text);
  EXPECT_EQ(ReadOneString(std::string("\x03x\0y", 4)), std::u16string(u"x\0y", 3));
}

TEST(ArchiveString, ForbiddenLengthsFailTheReader) {
  struct SCase {
    const char* name;
    std::string bytes;
  };
  const SCase cases[] = {
      {"wide dword above 2^31-1", std::string("\xFF\xFE\xFF\xFF\xFF\xFF\x00\x00\x00\x80", 10)},
      {"qword above 2^31-1", std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x00\x00\x00\x80\x00\x00\x00\x00", 15)},
      {"wide qword above 2^31-1", std::string("\xFF\xFE\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 17)},
      // Lengths the format allows but the data cannot back: refused before allocating.
      {"narrow 2^31-1", std::string("\xFF\xFF\xFF\xFF\xFF\xFF\x7F" "abc", 10)},
      {"wide 2^31-1", std::string("\xFF\xFE\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x7F" "ab", 12)},
      {"narrow dword 0xFFFFFFFE", std::string("\xFF\xFF\xFF\xFE\xFF\xFF\xFF", 7)},
      {"ends inside the length", std::string("\xFF\xFE", 2)},
      {"ends inside the characters", std::string("\x05" "abc", 4)},
      {"wide ends inside a unit", std::string("\xFF\xFE\xFF\x01\x61", 5)},
  };
  for (const SCase& c : cases) {
    bool failed = false;
    EXPECT_EQ(ReadOneString(c.bytes, &failed), u"") << c.name;
    EXPECT_TRUE(failed) << c.name;
  }
}

TEST(TaskList, HeaderAndThreeEmptyGroups) {
  const SReadResult r = ReadBytes(std::string(16, '\0'));
  EXPECT_TRUE(r.complete);
  EXPECT_TRUE(r.tasks.empty());
}

TEST(TaskList, GroupsAreReadInOrderIntoOneSequence) {
  const TaskGroups groups = {{{Task(1, u"a", {u"l1"}), Task(2, u"b")}, {Task(3, u"c", {u"l2", u"l3", u"l4"})},
                              {Task(4, u"d"), Task(5, u"e", {u""})}}};
  const SReadResult r = ReadBytes(TaskListBytes(groups));
  EXPECT_TRUE(r.complete);
  ExpectTasks(r.tasks, groups);
}

TEST(TaskList, NegativeCountsMeanNone) {
  CTaskListWriter w;
  w.U32(0).I32(-1);                                    // group 1: none
  w.I32(1).U32(0).U32(9).String(u"t").U32(8).String(u"u").U64(7).I32(-3);  // a task with link count -3
  w.I32(INT32_MIN).Raw("trailing bytes are ignored");
  const SReadResult r = ReadBytes(w.Bytes());
  EXPECT_TRUE(r.complete);
  ASSERT_EQ(r.tasks.size(), 1u);
  EXPECT_EQ(r.tasks[0].value1, 9u);
  EXPECT_TRUE(r.tasks[0].links.empty());
}

TEST(TaskList, EveryStringFormReadsBack) {
  const std::u16string narrowable = CodePageText();
  const TaskGroups groups = {{{Task(1, narrowable, {u"mivra://|file|" + narrowable + u"|1|/", u"x", u""}),
                               Task(2, u"", {narrowable, narrowable})},
                              {Task(3, std::u16string(300, u'q'), {std::u16string(70000, u'r')})},
                              {Task(4, u"last", {narrowable})}}};
  for (const SStringForm& form : AllStringForms()) {
    SCOPED_TRACE(testing::Message() << "chars " << int(form.chars) << " length " << int(form.length));
    // Lengths of 300 and 70000 need the wider forms; short texts in every form follow below.
    if (form.length == LengthForm::Byte || form.length == LengthForm::Word) continue;
    const SReadResult r = ReadBytes(TaskListBytes(groups, form));
    EXPECT_TRUE(r.complete);
    ExpectTasks(r.tasks, groups);
  }
  // Every form in one file, rotating across the fields.
  const std::vector<SStringForm> forms = AllStringForms();
  const TaskGroups small = {{{Task(1, narrowable, {u"a", narrowable}), Task(2, u"b", {u"c"})},
                             {Task(3, u"", {narrowable, u"d", u"e"})},
                             {Task(4, narrowable)}}};
  const SReadResult r = ReadBytes(TaskListBytes(small, forms));
  EXPECT_TRUE(r.complete);
  ExpectTasks(r.tasks, small);
}

TEST(TaskList, NarrowAndWideOfTheSameTextAreEqual) {
  CTaskListWriter w;
  w.U32(0).I32(2);
  w.U32(0).U32(1).String(CodePageText(), {CharForm::Narrow}).U32(0).String(u"").U64(0).I32(0);
  w.U32(0).U32(1).String(CodePageText(), {CharForm::Wide}).U32(0).String(u"").U64(0).I32(0);
  w.I32(0).I32(0);
  const SReadResult r = ReadBytes(w.Bytes());
  ASSERT_EQ(r.tasks.size(), 2u);
  EXPECT_EQ(r.tasks[0].text1, r.tasks[1].text1);
  EXPECT_EQ(r.tasks[0].text1, CodePageText());
}

// Narrow bytes are taken in the reading thread's ANSI code page.
TEST(TaskList, NarrowBytesFollowTheCodePage) {
#ifdef _WIN32
  // The second run of this program under a Chinese locale must really meet code page 936.
  const char* locale = std::getenv("LC_ALL");
  if (locale != nullptr && std::string(locale).starts_with("zh_CN")) {
    ASSERT_EQ(AnsiCodePage(), 936u);
  }
#endif
  const std::string gb("\xD6\xD0\xCE\xC4", 4);  // "Chinese" in code page 936
  const std::u16string text = ReadOneString(std::string(1, '\x04') + gb);
  if (AnsiCodePage() == 936) {
    EXPECT_EQ(text, u"\u4E2D\u6587");
  } else {
    ASSERT_EQ(AnsiCodePage(), 1252u);
    EXPECT_EQ(text, u"\u00D6\u00D0\u00CE\u00C4");
  }
}

// A damaged file keeps the tasks read completely before the damage, in order.
TEST(TaskListDamage, TruncatedAtEveryByteKeepsTheCompleteTasks) {
  const TaskGroups groups = {{{Task(1, u"one", {u"a", u"b"})},
                              {Task(2, u"two", {u"c"}), Task(3, u"three")},
                              {Task(4, u"four", {u"d"})}}};
  for (const SStringForm form : {SStringForm{CharForm::Narrow, LengthForm::Shortest},
                                 SStringForm{CharForm::Wide, LengthForm::Qword}}) {
    // Where each task's record ends, as the writer laid them out.
    CTaskListWriter w;
    std::vector<std::size_t> ends;
    w.U32(0);
    for (const auto& group : groups) {
      w.I32(static_cast<std::int32_t>(group.size()));
      for (const STaskFixture& task : group) ends.push_back(w.Task(task, form).Bytes().size());
    }
    const std::string full = w.Bytes();
    for (std::size_t n = 0; n < full.size(); ++n) {
      const SReadResult r = ReadBytes(full.substr(0, n));
      EXPECT_FALSE(r.complete) << n;
      std::size_t want = 0;
      while (want < ends.size() && ends[want] <= n) ++want;
      SCOPED_TRACE(n);
      ExpectTasks(r.tasks, groups, want);
    }
    const SReadResult whole = ReadBytes(full);
    EXPECT_TRUE(whole.complete);
    ExpectTasks(whole.tasks, groups);
  }
}

TEST(TaskListDamage, HugeCountsInATinyFile) {
  CTaskListWriter groupCount;
  groupCount.U32(0).I32(INT32_MAX).U32(0).U32(1).U32(2);
  CTaskListWriter linkCount;
  linkCount.U32(0).I32(1).U32(0).U32(1).U8(0).U32(2).U8(0).U64(3).I32(INT32_MAX).U8(1);
  CTaskListWriter stringLength;
  stringLength.U32(0).I32(1).U32(0).U32(1).U8(0xFF).U16(0xFFFF).U32(0x7FFFFFFF).U32(0);
  ASSERT_EQ(groupCount.Bytes().size(), 20u);
  for (const CTaskListWriter* w : {&groupCount, &linkCount, &stringLength}) {
    ASSERT_LE(w->Bytes().size(), 40u);
    const SReadResult r = ReadBytes(w->Bytes());
    EXPECT_FALSE(r.complete);
    EXPECT_TRUE(r.tasks.empty());
  }
}

TEST(TaskListDamage, ForbiddenLengthEndsTheReadingAfterTheTasksBefore) {
  CTaskListWriter w;
  w.U32(0).I32(2).Task(Task(1, u"kept", {u"x"}));
  w.U32(0).U32(2).Raw(std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x00\x00\x00\x80\x00\x00\x00\x00", 15));
  w.U32(0).String(u"").U64(0).I32(0).I32(1).Task(Task(3, u"after"));
  const SReadResult r = ReadBytes(w.Bytes());
  EXPECT_FALSE(r.complete);
  ASSERT_EQ(r.tasks.size(), 1u);
  ExpectTask(r.tasks[0], Task(1, u"kept", {u"x"}));
}

TEST(TaskListFile, ReadsAFileAndReportsDamage) {
  CTempFolder dir;
  const fs::path file = dir.path() / "TaskList.pqx";
  const TaskGroups groups = {{{Task(1, u"a", {u"l"})}, {}, {Task(2, u"b")}}};
  const std::string bytes = TaskListBytes(groups);
  ASSERT_TRUE(WriteFileBytes(file, bytes));

  std::vector<CTaskInfo> tasks;
  EXPECT_EQ(ReadTaskListFile(file.u16string(), tasks).state, ETaskListState::Read);
  ASSERT_EQ(tasks.size(), 2u);
  ExpectTask(tasks[1], groups[2][0]);

  // The tasks before the damage are still handed out, for tools that show them.
  ASSERT_TRUE(WriteFileBytes(file, bytes.substr(0, bytes.size() - 1)));
  tasks.clear();
  EXPECT_EQ(ReadTaskListFile(file.u16string(), tasks).state, ETaskListState::Damaged);
  EXPECT_EQ(tasks.size(), 1u);
}

// Only a file that is not there means "no tasks"; one that is there but cannot be opened is
// another matter.
TEST(TaskListFile, MissingAndUnopenableFilesGiveNoTasks) {
  CTempFolder dir;
  const std::u16string folder = dir.path().u16string();
  // Where the system lets us make it, a real file whose path is too long to open.
  const std::u16string longName = folder + u"/" + std::u16string(259 - folder.size(), u'n');
  WriteFileBytes(fs::path(longName), std::string(16, '\0'));
  ASSERT_TRUE(WriteFileBytes(dir.path() / "short.pqx", std::string(16, '\0')));
  using enum ETaskListState;
  const struct {
    std::u16string path;
    ETaskListState state;
    ETaskListReason reason;
  } cases[] = {
      {folder + u"/absent.pqx", Absent, ETaskListReason::NoFile},
      {folder + u"/absent/TaskList.pqx", Absent, ETaskListReason::NoFile},
      {u"", Absent, ETaskListReason::NoFile},
      {folder, Unreadable, ETaskListReason::FileRefused},  // a folder is no file
      {longName, Unreadable, ETaskListReason::PathTooLong},  // 260 characters and more
      // an embedded NUL names another file
      {folder + std::u16string(u"/short.pqx\0x", 12), Unreadable, ETaskListReason::FileRefused},
  };
  for (const auto& c : cases) {
    std::vector<CTaskInfo> tasks;
    const STaskListOutcome outcome = ReadTaskListFile(c.path, tasks);
    EXPECT_EQ(outcome.state, c.state) << c.path.size();
    EXPECT_EQ(outcome.reason, c.reason) << c.path.size();
    EXPECT_TRUE(tasks.empty());
  }
}

// While another handle holds the file, Windows refuses our exclusive open: the list is there,
// but unreadable. POSIX has no share modes.
TEST(TaskListFile, HeldOpenIsUnreadableOnWindows) {
  CTempFolder dir;
  ASSERT_TRUE(WriteFileBytes(dir.path() / "TaskList.pqx", TaskListBytes({})));
  const std::u16string path = (dir.path() / "TaskList.pqx").u16string();
  CReadOnlyFile holder;
  ASSERT_TRUE(holder.Open(path));
  std::vector<CTaskInfo> tasks;
#ifdef _WIN32
  EXPECT_EQ(ReadTaskListFile(path, tasks).state, ETaskListState::Unreadable);
  holder.Close();
#endif
  EXPECT_EQ(ReadTaskListFile(path, tasks).state, ETaskListState::Read);
}

TEST(LocateTaskList, PathFromTheDataFolder) {
  CTempFolder dir;
  const std::u16string folder = dir.path().u16string();
  CFakeRegistry registry;
  registry.texts[u"AppDataPath"] = folder;
  std::u16string path;
  ASSERT_TRUE(LocateTaskList(registry, path));
  EXPECT_EQ(path, folder + u"\\TaskList.pqx");
  EXPECT_EQ(registry.lastTextCapacity, 260u);
  EXPECT_EQ(registry.openKeys, 0);

  // The longest folder that leaves room: 246 + 13 = 259 characters.
  const std::u16string deep = folder + u"/" + std::u16string(245 - folder.size(), u'd');
  ASSERT_TRUE(fs::create_directories(fs::path(deep)));
  registry.texts[u"AppDataPath"] = deep;
  ASSERT_TRUE(LocateTaskList(registry, path));
  EXPECT_EQ(path.size(), 259u);
  // One more, and the file may be there but cannot be opened: that is no "no task list".
  registry.texts[u"AppDataPath"] = deep + u"x";
  ASSERT_TRUE(fs::create_directories(fs::path(deep + u"x")));
  ASSERT_TRUE(LocateTaskList(registry, path));
  std::vector<CTaskInfo> tasks;
  EXPECT_EQ(ReadTaskListFile(path, tasks).state, ETaskListState::Unreadable);

  // Taken as stored: a trailing separator gives a doubled one.
  registry.texts[u"AppDataPath"] = folder + u"\\";
  if (fs::exists(fs::path(folder + u"\\"))) {
    ASSERT_TRUE(LocateTaskList(registry, path));
    EXPECT_EQ(path, folder + u"\\\\TaskList.pqx");
  }
}

// Only what is not there is "absent"; a value or a folder that is there but cannot be used
// is "unreadable", so that the cleanup keeps every file.
TEST(LocateTaskList, FalseWithoutKeyOrFolderAndSaysWhy) {
  CTempFolder dir;
  const std::u16string folder = dir.path().u16string();
  using enum ETaskListState;
  struct SCase {
    const char* name;
    bool keyExists;
    bool hasValue;
    std::u16string value;
    ETaskListState state;
    ETaskListReason reason;
    std::optional<ERegistryTextState> unusable = std::nullopt;
  };
  const SCase cases[] = {
      {"no key", false, true, folder, Absent, ETaskListReason::NoClientKey},
      {"no value", true, false, u"", Absent, ETaskListReason::NoDataFolderValue},
      {"missing folder", true, true, folder + u"/absent", Absent, ETaskListReason::NoDataFolder},
      {"missing parent folder", true, true, folder + u"/absent/deeper", Absent, ETaskListReason::NoDataFolder},
      {"empty value", true, true, u"", Unreadable, ETaskListReason::DataFolderEmpty},
      {"260 characters", true, true, folder + u"/" + std::u16string(300, u'd'), Unreadable,
       ETaskListReason::DataFolderTooLong},
      {"another type", true, true, folder, Unreadable, ETaskListReason::DataFolderOtherType,
       ERegistryTextState::OtherType},
      {"unterminated", true, true, folder, Unreadable, ETaskListReason::DataFolderMalformed,
       ERegistryTextState::Malformed},
      {"a variable that is not set", true, true, folder, Unreadable, ETaskListReason::DataFolderUnknownVariable,
       ERegistryTextState::UnknownVariable},
      {"refused", true, true, folder, Unreadable, ETaskListReason::DataFolderQueryFailed,
       ERegistryTextState::QueryFailed},
      // The system would not say whether the folder is there.
      {"unreachable folder", true, true, UnreachablePathIn(dir.path()), Unreadable,
       ETaskListReason::DataFolderUnreachable},
  };
  for (const SCase& c : cases) {
    CFakeRegistry registry;
    registry.keyExists = c.keyExists;
    if (c.hasValue) registry.texts[u"AppDataPath"] = c.value;
    if (c.unusable) registry.unusable[u"AppDataPath"] = *c.unusable;
    std::u16string path = u"untouched";
    STaskListOutcome why;
    EXPECT_FALSE(LocateTaskList(registry, path, &why)) << c.name;
    EXPECT_EQ(why.state, c.state) << c.name;
    EXPECT_EQ(why.reason, c.reason) << c.name;
    EXPECT_EQ(path, u"untouched") << c.name;
    EXPECT_EQ(registry.openKeys, 0) << c.name;
  }
}

}  // namespace pellorin
