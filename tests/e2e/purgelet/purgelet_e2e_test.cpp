// Purgelet.exe end to end inside a Wine prefix whose folders all lie in drive_c (the prefix has
// no Z: drive, so a fault cannot reach the host's files). Each row sets up the client's
// registry key, settings file, task list and temporary folder with the system's own calls,
// starts the real program, waits for it and checks what is left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "cleanup/purgelet_app.h"
#include "platform/journal_file.h"
#include "platform/text/json_text.h"
#include "platform/win/win32.h"
#include "tests/e2e/purgelet/sample_client.h"

#include <shlobj.h>

using namespace pellorin;

namespace {

using sample::kDay;

const std::wstring kRoot = L"C:\\e2e";
const std::wstring kApp = kRoot + L"\\app";
const std::wstring kTemp = kRoot + L"\\temp";
const std::wstring kData = kRoot + L"\\data";
const std::wstring kPurgelet = kApp + L"\\Purgelet.exe";
const std::wstring kPlanOutput = kRoot + L"\\plan.json";

std::wstring BinFolder() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring text = path;
  return text.substr(0, text.rfind(L'\\'));
}

// The temporary folder every row starts from: (name, seconds old).
const std::vector<std::pair<std::wstring, std::int64_t>> kFiles = {
    {L"old.tmp", 40 * kDay},          {L"old-data.bin", 40 * kDay},    {L"README", 40 * kDay},
    {L".hidden-old", 40 * kDay},      {L"Movie.avi.part", 40 * kDay},  {L"MOVIE.nfo", 40 * kDay},
    {L"young.tmp", 2 * kDay},         {L"almost.tmp", 10 * kDay - 3600},
};
const std::set<std::wstring> kOldUnprotected = {L"old.tmp", L"old-data.bin", L"README", L".hidden-old"};

enum class ETaskList { Absent, MovieAndSong, DamagedAfterMovie, WithTorrent };
// The pass's journal as the row finds it: writable, a file the pass cannot (or should not be
// able to) write, or a folder it cannot make; its lock byte held by the row for the whole pass;
// an older file that is a folder; both files holding the same lines, as a turn-over cut short
// between its copy and its emptying leaves them.
enum class EJournal { Writable, ReadOnly, HeldOpen, FolderBlocked, LockHeld, OlderIsAFolder, SameLinesInBoth };

std::wstring JournalFolder() {
  wchar_t local[MAX_PATH] = {};
  SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, local);
  return std::wstring(local) + L"\\Trumvale\\Pellorin";
}
const std::wstring kJournal = JournalFolder() + L"\\purgelet-journal.jsonl";
const std::wstring kOlderJournal = JournalFolder() + L"\\purgelet-journal.1.jsonl";
const std::string kForeignJournal = "{\"written\":\"by the row\"}\n";

// Files some rows add to the temporary folder: names the Win32 normalisation would change
// (a trailing dot or space) and a path longer than 260 characters, made through the literal
// \\?\ form.
const std::wstring kLongName = L"long-" + std::wstring(241, L'x') + L".tmp";  // 11 + 1 + 250 characters
using Files = std::vector<std::pair<std::wstring, std::int64_t>>;
const Files kVictims = {
    {L"victim.", 40 * kDay}, {L"victim", 2 * kDay}, {L"victim2 ", 40 * kDay}, {L"victim2", 2 * kDay}};
// Names the normalisation turns into devices.
const Files kDevices = {{L"CON", 40 * kDay}, {L"nul.txt", 40 * kDay}, {L"com1.log", 40 * kDay}, {L"aux", 40 * kDay}};
bool IsDeviceName(const std::wstring& name) {
  for (const auto& [device, age] : kDevices) {
    if (device == name) return true;
  }
  return false;
}

// A data folder of 264 characters: no AppDataPath value can hold it.
const std::wstring kLongData = kRoot + L"\\" + std::wstring(128, L'd') + L"\\" + std::wstring(128, L'd');
// A TempDir of 266 characters, in the literal form, whose first 259 name its sibling "tmp".
const std::wstring kNear = L"\\\\?\\" + kRoot + L"\\" + std::wstring(244, L'n');
const std::wstring kCutSibling = kNear + L"\\tmp";
const std::wstring kLongTemp = kCutSibling + L"-longer";
// A TempDir of 259 characters, written quoted: read into 260 characters it came back as its
// first 258, which name its sibling.
const std::wstring kQuotedTemp = kRoot + L"\\" + std::wstring(251, L'q') + L"z";
const std::wstring kQuotedSibling = kRoot + L"\\" + std::wstring(251, L'q');

// Folders that tests/e2e/purgelet/run_e2e.sh fills on the host side, with names no Windows
// program can make: old files named "..\outside.txt", "x\y" and "sub\..\..\app\Purgelet.exe"
// (one name each, backslashes and all), and two files whose names differ only in a byte that
// is no UTF-8 ("c" + FE + ".tmp" old, "c" + FF + ".tmp" young), both listed as "c\ufffd.tmp",
// made old first in one folder and young first in the other.
const std::wstring kHostNames = kRoot + L"\\hostnames";
const std::wstring kLossyOldFirst = kRoot + L"\\lossy-oldfirst";
const std::wstring kLossyYoungFirst = kRoot + L"\\lossy-youngfirst";
const std::wstring kLossyName = L"c\ufffd.tmp";

// Makes every folder of a \\?\ path, one name at a time.
bool MakeLiteralFolders(const std::wstring& path) {
  for (std::size_t i = path.find(L'\\', 7); i != std::wstring::npos; i = path.find(L'\\', i + 1)) {
    CreateDirectoryW(path.substr(0, i).c_str(), nullptr);
  }
  return CreateDirectoryW(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

struct SScenario {
  const char* name;
  bool keyExists = true;
  std::optional<std::int64_t> lastCleanAgo = 30 * kDay;  // none: no LastCleanTime value
  std::wstring cleanSpace = L"1e30";                      // always short of space
  bool tempDirSet = true;
  ETaskList taskList = ETaskList::MovieAndSong;
  bool holdOpen = false;      // an old file that Purgelet finds open without shared deletion
  bool holdTaskList = false;  // the task list held open without sharing, as the client does while writing it
  Files moreFiles = {};
  std::optional<std::wstring> appDataPath = std::nullopt;  // AppDataPath in place of the data folder
  DWORD appDataType = REG_SZ;
  std::wstring dataFolder = kData;          // where the task list lies (made through \\?\)
  std::optional<std::wstring> tempDir = std::nullopt;  // TempDir in place of the temporary folder
  std::vector<std::wstring> oldFilesElsewhere = {};    // made 40 days old; no pass may touch them
  std::vector<std::wstring> youngFilesElsewhere = {};  // made 2 days old; no pass may touch them
  std::set<std::wstring> goneElsewhere = {};  // made 40 days old, as TempDir's files are listed; all go
  std::wstring hostFolder = {};  // TempDir is one of run_e2e.sh's folders: skipped without it
  int bulkOldFiles = 0;          // bulk-NNNN.tmp, old and unprotected, beside the others
  std::size_t journalBytes = 0;  // whole lines of earlier passes the journal starts with
  int passesAtOnce = 1;          // Purgelet started so many times at once
  int passesInTurn = 1;          // or one after the other, each due (LastCleanTime set back before each)
  bool holdPassLock = false;     // the row holds the pass lock while Purgelet runs
  bool takePassLockName = false;  // an event holds the pass lock's name while Purgelet runs
  // What must follow.
  std::set<std::wstring> gone;
  // Listed paths whose name reaches one of two files (the lossy names): the old one may go, or
  // the deletion finds the young one and leaves it ("changed").
  std::set<std::wstring> eitherWay = {};
  // The names of the temporary folder the plan would delete, where no pass may (the lock held).
  std::optional<std::set<std::wstring>> planned = std::nullopt;
  int invalidNames = 0;  // entries the plan leaves alone as no name of the folder
  bool timeWritten = true;
  const char* taskListState = "read";  // what the plan says of the task list
  const char* taskListReason = nullptr;  // and why, when that is checked
  const char* tempDirState = "set";
  const char* passOutcome = "ran";  // what the journal's pass record says
  EJournal journal = EJournal::Writable;
  // What `purgelet-inspect history` shows afterwards: each text in its text form, and how many
  // passes it shows finished (none when not checked).
  std::vector<std::string> historyShows = {};
  std::optional<int> historyFinished = std::nullopt;
};

std::string TaskListBytesFor(ETaskList kind) {
  switch (kind) {
    case ETaskList::Absent: return {};
    case ETaskList::MovieAndSong: return sample::FileLinkTaskList({u"Movie.avi", u"Song.mp3"});
    case ETaskList::DamagedAfterMovie: {
      // The second task would protect old.tmp, but the file ends inside its link: a damaged list.
      std::string bytes = sample::FileLinkTaskList({u"Movie.avi", u"old.tmp"});
      bytes.resize(bytes.size() - 8 - 10);  // the two empty groups' counts, and then ten bytes
      return bytes;
    }
    case ETaskList::WithTorrent: {
      TaskGroups groups;
      STaskFixture task;
      task.links = {sample::FileLink(u"Movie.avi"), u"mivra://|torrent|Show|C:\\Downloads\\Show"};
      groups[1].push_back(task);
      return TaskListBytes(groups);
    }
  }
  return {};
}

void PrintTo(const SScenario& s, std::ostream* os) { *os << s.name; }

// One JSON text, read by the library as strictly as it reads; null when it is none.
Json Parsed(const std::string& text) { return Json::parse(text, nullptr, false); }

// Text of the system in either of its JSON forms; none for any other value.
std::optional<std::wstring> TextOf(const Json& value) {
  std::u16string text;
  if (!TextFromJson(value, text)) return std::nullopt;
  return std::wstring(text.begin(), text.end());
}

// The text of one field of one JSON record; none without it.
std::optional<std::wstring> JsonField(const std::string& record, const std::string& key) {
  const Json json = Parsed(record);
  if (!json.is_object() || !json.contains(key)) return std::nullopt;
  return TextOf(json[key]);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
    end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

std::string ReadFileBytes(const std::wstring& path) {
  std::string bytes;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  CloseHandle(file);
  return bytes;
}

// The texts of one JSON array of the plan, by key.
std::set<std::wstring> JsonStrings(const std::string& json, const std::string& key) {
  std::set<std::wstring> out;
  const Json plan = Parsed(json);
  if (!plan.is_object() || !plan.contains(key) || !plan[key].is_array()) return out;
  for (const Json& item : plan[key]) out.insert(TextOf(item).value_or(L"?"));
  return out;
}

// The path the deletion calls get for `name` listed as `listed`: only names the normalisation
// would change, and long paths, go by the literal form.
std::wstring CallPathOf(const std::wstring& listed, const std::wstring& name) {
  if (listed.starts_with(L"\\\\?\\")) return listed;
  const bool literal = name.back() == L'.' || name.back() == L' ' || listed.size() >= MAX_PATH || IsDeviceName(name);
  return literal ? L"\\\\?\\" + listed : listed;
}
std::wstring NameOf(const std::wstring& path) { return path.substr(path.rfind(L'\\') + 1); }
std::wstring LiteralOf(const std::wstring& path) { return path.starts_with(L"\\\\?\\") ? path : L"\\\\?\\" + path; }

std::wstring BulkName(int i) {
  wchar_t name[32];
  std::swprintf(name, 32, L"bulk-%04d.tmp", i);
  return name;
}

// Whole lines of 100 bytes, records of earlier passes, as many as fit in `bytes`.
std::string EarlierJournal(std::size_t bytes) {
  std::string lines;
  for (int i = 0; lines.size() + 100 <= bytes; ++i) {
    std::string line = "{\"time\":1,\"offset\":0,\"pass\":\"1-" + std::to_string(i) + "\",\"event\":\"pass\",\"outcome\":\"notDue\",\"pad\":\"";
    line += std::string(100 - line.size() - 3, '.') + "\"}\n";
    lines += line;
  }
  return lines;
}

// An earlier pass that deleted three files, whole: the lines a turn-over cut short leaves in
// both files.
std::string EarlierCleaningPass() {
  const std::string head = "{\"time\":1,\"offset\":0,\"pass\":\"1-900\",\"event\":";
  std::string lines = head + "\"pass\",\"outcome\":\"ran\",\"tempDir\":\"C:\\\\old\"}\n";
  lines += head + "\"decision\",\"taskList\":\"absent\",\"deleteFiles\":3,\"deleteBytes\":30}\n";
  for (const char* name : {"a.tmp", "b.tmp", "c.tmp"}) {
    lines += head + "\"deletion\",\"name\":\"" + name + "\",\"size\":10,\"outcome\":\"deleted\"}\n";
  }
  return lines + head + "\"end\",\"deleted\":{\"files\":3,\"bytes\":30},\"scheduled\":{\"files\":0,\"bytes\":0},"
                        "\"left\":{\"files\":0,\"bytes\":0},\"lastCleanTime\":1}\n";
}

// Holds the journal's lock byte (the one every writer locks, far past the end) while it lives.
class CJournalLockHolder {
 public:
  explicit CJournalLockHolder(const std::wstring& path)
      : file_(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)) {
    OVERLAPPED range{};
    range.OffsetHigh = 0x40000000;  // 2^62
    locked_ = file_ != INVALID_HANDLE_VALUE &&
              LockFileEx(file_, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &range);
  }
  ~CJournalLockHolder() {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  }
  bool Locked() const { return locked_; }

 private:
  HANDLE file_;
  bool locked_ = false;
};

// The end of a journal, for a failure's message.
std::string Tail(const std::string& text) { return text.size() > 3000 ? "..." + text.substr(text.size() - 3000) : text; }

// True when the folder holds a file written within the last ten days.
bool HoldsAYoungFile(const std::wstring& folder, std::int64_t now) {
  WIN32_FIND_DATAW data{};
  HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return false;
  bool young = false;
  do {
    const std::uint64_t ticks = (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                                data.ftLastWriteTime.dwLowDateTime;
    const std::int64_t written = static_cast<std::int64_t>(ticks / 10000000) - 11644473600LL;
    young = young || (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && now - written < 10 * kDay);
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return young;
}

class PurgeletEndToEnd : public ::testing::TestWithParam<SScenario> {
 protected:
  static void SetUpTestSuite() {
    sample::RecreateFolder(kApp);
    ASSERT_TRUE(CopyFileW((BinFolder() + L"\\Purgelet.exe").c_str(), kPurgelet.c_str(), FALSE));
    ASSERT_TRUE(CopyFileW((BinFolder() + L"\\purgelet-inspect.exe").c_str(), (kApp + L"\\purgelet-inspect.exe").c_str(),
                          FALSE));
  }

  void SetUp() override {
    const SScenario& s = GetParam();
    now_ = sample::UnixNow();
    sample::RecreateFolder(kTemp);
    sample::RecreateFolder(kTemp + L"\\sub");
    sample::RecreateFolder(kData);
    for (const auto& [name, age] : kFiles) ASSERT_TRUE(sample::MakeAgedFile(kTemp + L"\\" + name, now_, age));
    ASSERT_TRUE(sample::MakeAgedFile(kTemp + L"\\sub\\old-inner.tmp", now_, 40 * kDay));
    if (s.holdOpen) {
      ASSERT_TRUE(sample::MakeAgedFile(kTemp + L"\\held.tmp", now_, 40 * kDay));
    }
    for (const auto& [name, age] : s.moreFiles) {
      ASSERT_TRUE(sample::MakeAgedFile(L"\\\\?\\" + kTemp + L"\\" + name, now_, age));
    }
    for (int i = 0; i < s.bulkOldFiles; ++i) ASSERT_TRUE(sample::MakeAgedFile(kTemp + L"\\" + BulkName(i), now_, 40 * kDay));
    std::vector<std::pair<std::wstring, std::int64_t>> elsewhere;
    for (const std::wstring& path : s.oldFilesElsewhere) elsewhere.emplace_back(LiteralOf(path), 40 * kDay);
    for (const std::wstring& path : s.goneElsewhere) elsewhere.emplace_back(LiteralOf(path), 40 * kDay);
    for (const std::wstring& path : s.youngFilesElsewhere) elsewhere.emplace_back(LiteralOf(path), 2 * kDay);
    for (const auto& [path, age] : elsewhere) {
      ASSERT_TRUE(MakeLiteralFolders(path.substr(0, path.rfind(L'\\'))));
      ASSERT_TRUE(sample::MakeAgedFile(path, now_, age));
    }
    ASSERT_TRUE(sample::WriteSettings(kApp, L"10", s.cleanSpace, s.tempDirSet ? s.tempDir.value_or(kTemp) : L""));
    if (s.taskList != ETaskList::Absent) {
      ASSERT_TRUE(MakeLiteralFolders(L"\\\\?\\" + s.dataFolder));
      ASSERT_TRUE(sample::WriteBytes(L"\\\\?\\" + s.dataFolder + L"\\TaskList.pqx", TaskListBytesFor(s.taskList)));
    }
    sample::DeleteClientKey();
    sample::ClearPendingFileOperations();
    SetFileAttributesW(kJournal.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(kJournal.c_str());
    DeleteFileW(kOlderJournal.c_str());
    std::filesystem::remove_all(JournalFolder());
    if (s.journal == EJournal::FolderBlocked) {
      // A file where the journal's folder would be.
      std::filesystem::create_directories(JournalFolder() + L"\\..");
      ASSERT_TRUE(sample::WriteBytes(JournalFolder(), "not a folder"));
    } else if (s.journal == EJournal::SameLinesInBoth) {
      std::filesystem::create_directories(JournalFolder());
      ASSERT_TRUE(sample::WriteBytes(kOlderJournal, EarlierCleaningPass()));
      ASSERT_TRUE(sample::WriteBytes(kJournal, EarlierCleaningPass()));
    } else if (s.journal == EJournal::OlderIsAFolder) {
      std::filesystem::create_directories(kOlderJournal + L"\\x");
      ASSERT_TRUE(sample::WriteBytes(kJournal, EarlierJournal(s.journalBytes)));
    } else if (s.journal == EJournal::LockHeld) {
      std::filesystem::create_directories(JournalFolder());
    } else if (s.journal != EJournal::Writable) {
      std::filesystem::create_directories(JournalFolder());
      ASSERT_TRUE(sample::WriteBytes(kJournal, kForeignJournal));
      if (s.journal == EJournal::ReadOnly) {
        ASSERT_TRUE(SetFileAttributesW(kJournal.c_str(), FILE_ATTRIBUTE_READONLY));
      }
    } else if (s.journalBytes != 0) {
      std::filesystem::create_directories(JournalFolder());
      ASSERT_TRUE(sample::WriteBytes(kJournal, EarlierJournal(s.journalBytes)));
    }
    if (s.keyExists) {
      std::optional<std::uint64_t> last;
      if (s.lastCleanAgo) last = static_cast<std::uint64_t>(now_ - *s.lastCleanAgo);
      const std::wstring data = s.appDataPath.value_or(s.taskList == ETaskList::Absent ? L"" : s.dataFolder);
      ASSERT_TRUE(sample::CreateClientKey(data, last, s.appDataType));
    }
  }

  void TearDown() override {
    sample::ClearPendingFileOperations();
    sample::DeleteClientKey();
    SetFileAttributesW(kJournal.c_str(), FILE_ATTRIBUTE_NORMAL);
    std::error_code ignored;
    std::filesystem::remove_all(JournalFolder(), ignored);
  }

  std::int64_t now_ = 0;
};

TEST_P(PurgeletEndToEnd, OnePass) {
  const SScenario& s = GetParam();
  if (s.cleanSpace == L"1.5") {
    ULARGE_INTEGER available{}, total{}, totalFree{};
    ASSERT_TRUE(GetDiskFreeSpaceExW(L"C:\\", &available, &total, &totalFree));
    if (totalFree.QuadPart < 2ull * 1073741824ull) GTEST_SKIP() << "the test drive has less than 2 GiB free";
  }
  if (!s.hostFolder.empty() && sample::ListNames(s.hostFolder).empty()) {
    GTEST_SKIP() << "no host-made names: run by tests/e2e/purgelet/run_e2e.sh";
  }
  const std::optional<std::uint64_t> lastBefore = sample::ReadLastCleanTime();

  // The old files in the temporary folder that go, and every path that goes, as listed.
  std::set<std::wstring> goneNames = s.gone;
  for (int i = 0; i < s.bulkOldFiles; ++i) goneNames.insert(BulkName(i));
  std::set<std::wstring> goneListed = s.goneElsewhere;
  for (const std::wstring& name : goneNames) goneListed.insert(kTemp + L"\\" + name);

  HANDLE held = INVALID_HANDLE_VALUE;
  if (s.holdOpen) {
    held = CreateFileW((kTemp + L"\\held.tmp").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
  }
  HANDLE journal = INVALID_HANDLE_VALUE;
  if (s.journal == EJournal::HeldOpen) {
    journal = CreateFileW(kJournal.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(journal, INVALID_HANDLE_VALUE);
  }
  HANDLE taskList = INVALID_HANDLE_VALUE;
  if (s.holdTaskList) {
    taskList = CreateFileW((kData + L"\\TaskList.pqx").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(taskList, INVALID_HANDLE_VALUE);
  }
  // The dry run beforehand must name exactly what the pass then deletes or tries to. It takes
  // no lock: with the pass lock held it shows what a pass would do once it is free.
  ASSERT_EQ(sample::RunProgram(kApp + L"\\purgelet-inspect.exe", L"plan --json", kPlanOutput), 0);
  const std::string plan = ReadFileBytes(kPlanOutput);
  const bool runs = (s.timeWritten || s.holdPassLock || s.takePassLockName) && s.keyExists;
  EXPECT_NE(plan.find(runs ? "\"cleanupWouldRun\":true" : "\"cleanupWouldRun\":false"), std::string::npos) << plan;
  EXPECT_NE(plan.find("\"taskList\":\"" + std::string(s.taskListState) + "\""), std::string::npos) << plan;
  if (s.taskListReason) {
    EXPECT_NE(plan.find("\"taskListReason\":\"" + std::string(s.taskListReason) + "\""), std::string::npos) << plan;
  }
  EXPECT_NE(plan.find("\"tempDirState\":\"" + std::string(s.tempDirState) + "\""), std::string::npos) << plan;
  std::size_t invalidNames = 0;
  for (std::size_t at = plan.find("\"reason\":\"invalidName\""); at != std::string::npos;
       at = plan.find("\"reason\":\"invalidName\"", at + 1)) {
    ++invalidNames;
  }
  EXPECT_EQ(invalidNames, static_cast<std::size_t>(s.invalidNames)) << plan;
  if (runs) {
    std::set<std::wstring> attempted, calls;
    std::set<std::wstring> plannedListed = goneListed;
    if (s.planned) {
      plannedListed.clear();
      for (const std::wstring& name : *s.planned) plannedListed.insert(kTemp + L"\\" + name);
    }
    for (const std::wstring& path : plannedListed) attempted.insert(path), calls.insert(CallPathOf(path, NameOf(path)));
    for (const std::wstring& path : s.eitherWay) attempted.insert(path), calls.insert(path);
    if (s.holdOpen) attempted.insert(kTemp + L"\\held.tmp"), calls.insert(kTemp + L"\\held.tmp");
    EXPECT_EQ(JsonStrings(plan, "deleteOrder"), attempted) << plan;
    EXPECT_EQ(JsonStrings(plan, "deletePaths"), calls) << plan;
  }

  HANDLE passLock = nullptr;
  if (s.holdPassLock) {
    passLock = CreateMutexW(nullptr, TRUE, reinterpret_cast<const wchar_t*>(kPassLockName));
    ASSERT_NE(passLock, nullptr);
  } else if (s.takePassLockName) {
    passLock = CreateEventW(nullptr, TRUE, FALSE, reinterpret_cast<const wchar_t*>(kPassLockName));
    ASSERT_NE(passLock, nullptr);
  }
  std::optional<CJournalLockHolder> journalLock;
  if (s.journal == EJournal::LockHeld) {
    journalLock.emplace(kJournal);
    ASSERT_TRUE(journalLock->Locked());
  }
  const std::int64_t started = sample::UnixNow();
  const ULONGLONG startTicks = GetTickCount64();
  std::vector<int> exitCodes;
  for (int turn = 0; turn < s.passesInTurn; ++turn) {
    if (turn != 0) {
      ASSERT_TRUE(sample::CreateClientKey(L"", static_cast<std::uint64_t>(now_ - 30 * kDay)));
    }
    const std::vector<int> codes = s.passesAtOnce == 1 ? std::vector<int>{sample::RunProgram(kPurgelet)}
                                                       : sample::RunTogether(kPurgelet, s.passesAtOnce);
    exitCodes.insert(exitCodes.end(), codes.begin(), codes.end());
  }
  const ULONGLONG passMilliseconds = GetTickCount64() - startTicks;
  const std::int64_t ended = sample::UnixNow();
  journalLock.reset();
  if (passLock != nullptr && s.holdPassLock) ReleaseMutex(passLock);
  if (passLock != nullptr) CloseHandle(passLock);
  if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
  if (taskList != INVALID_HANDLE_VALUE) CloseHandle(taskList);
  if (journal != INVALID_HANDLE_VALUE) CloseHandle(journal);
  EXPECT_EQ(exitCodes, std::vector<int>(static_cast<std::size_t>(s.passesAtOnce * s.passesInTurn), 0));

  // Files: exactly the expected ones are gone, by their exact names; the subfolder and its old
  // file always stay, and so does every file outside the temporary folder.
  std::set<std::wstring> left = {L"sub"};
  for (const auto& [name, age] : kFiles) left.insert(name);
  for (const auto& [name, age] : s.moreFiles) left.insert(name);
  for (int i = 0; i < s.bulkOldFiles; ++i) left.insert(BulkName(i));
  if (s.holdOpen) left.insert(L"held.tmp");
  for (const std::wstring& name : goneNames) left.erase(name);
  const std::vector<std::wstring> listed = sample::ListNames(kTemp);
  EXPECT_EQ(std::set<std::wstring>(listed.begin(), listed.end()), left);
  EXPECT_TRUE(sample::Exists(kTemp + L"\\sub\\old-inner.tmp"));
  for (const std::wstring& path : s.oldFilesElsewhere) EXPECT_TRUE(sample::Exists(LiteralOf(path))) << path.size();
  for (const std::wstring& path : s.youngFilesElsewhere) EXPECT_TRUE(sample::Exists(LiteralOf(path))) << path.size();
  for (const std::wstring& path : s.goneElsewhere) EXPECT_FALSE(sample::Exists(LiteralOf(path))) << path.size();
  if (!s.eitherWay.empty()) {
    EXPECT_TRUE(HoldsAYoungFile(s.hostFolder, now_));
  }
  EXPECT_TRUE(sample::Exists(kPurgelet));

  // The registry.
  EXPECT_EQ(sample::ClientKeyExists(), s.keyExists);
  const std::optional<std::uint64_t> lastAfter = sample::ReadLastCleanTime();
  if (s.timeWritten) {
    ASSERT_TRUE(lastAfter.has_value());
    EXPECT_GE(static_cast<std::int64_t>(*lastAfter), started);
    EXPECT_LE(static_cast<std::int64_t>(*lastAfter), ended);
  } else {
    EXPECT_EQ(lastAfter, lastBefore);
  }

  // A file held open is left for the next system start, and nothing else is.
  const std::wstring heldPath = L"\\??\\" + kTemp + L"\\held.tmp";
  std::vector<std::wstring> pending = sample::PendingFileOperations();
  std::erase(pending, L"");
  EXPECT_EQ(pending, s.holdOpen ? std::vector<std::wstring>{heldPath} : std::vector<std::wstring>{});
  if (s.holdOpen) {
    EXPECT_TRUE(sample::Exists(kTemp + L"\\held.tmp"));
  }

  // The journal: one pass line per pass, and for a cleanup exactly the files that went and
  // those left for the next start. One the pass cannot write is left as it was.
  const std::string current = ReadFileBytes(kJournal);
  if (s.journal == EJournal::FolderBlocked) {
    EXPECT_EQ(ReadFileBytes(JournalFolder()), "not a folder");
    return;
  }
  if (s.journal == EJournal::HeldOpen) {
    EXPECT_EQ(current, kForeignJournal);
    return;
  }
  if (s.journal == EJournal::ReadOnly) {
    // Windows refuses to write it; Wine, run as root, writes on. Either way the pass is the same.
    EXPECT_TRUE(current.starts_with(kForeignJournal)) << current;
    return;
  }
  if (s.journal == EJournal::LockHeld) {
    // The pass waited for the lock once, then only tried: it took its own time and one wait, not
    // a wait a block (35 s for these files before). A pass of 1,000 files takes about a second
    // here; the margin is for a loaded machine. Nothing was written without the lock.
    EXPECT_LT(passMilliseconds, static_cast<ULONGLONG>(CJournalFile::kLockWaitMilliseconds + 15000));
    EXPECT_EQ(current, "");
    EXPECT_FALSE(sample::Exists(kOlderJournal));
    return;
  }
  // Both files hold whole lines only, each within the bound.
  const std::string older = ReadFileBytes(kOlderJournal);
  for (const std::string* file : {&older, &current}) {
    EXPECT_LE(file->size(), 1048576u);
    if (!file->empty()) {
      EXPECT_EQ(file->back(), '\n');
    }
    for (const std::string& line : Lines(*file)) {
      EXPECT_TRUE(line.starts_with("{\"") && line.ends_with("}")) << line.substr(0, 200);
    }
  }
  const std::string written = older + current;
  std::map<std::string, std::multiset<std::wstring>> byOutcome;
  std::map<std::wstring, int> recordsOf;  // deletion records per path
  // Each pass by its first `pass` line: a pass writes its head again at the top of a new file.
  std::map<std::wstring, std::wstring> outcomeOf, tempDirOf;
  std::set<std::wstring> decided;
  std::wstring ranPass;
  std::size_t plannedFiles = 0, endLines = 0, deletions = 0;
  for (const std::string& line : Lines(written)) {
    const Json record = Parsed(line);
    ASSERT_TRUE(record.is_object()) << "strict JSON: " << line.substr(0, 200);
    const std::wstring event = JsonField(line, "event").value_or(L"?");
    const std::wstring pass = JsonField(line, "pass").value_or(L"?");
    if (pass.starts_with(L"1-")) continue;  // the earlier passes the row started with
    if (event == L"pass" && !outcomeOf.count(pass)) {
      outcomeOf[pass] = JsonField(line, "outcome").value_or(L"?");
      tempDirOf[pass] = JsonField(line, "tempDir").value_or(L"?");
      if (outcomeOf[pass] == L"ran") ranPass = pass;
    }
    if (event == L"end") ++endLines;
    if (event == L"decision") decided.insert(pass);
    if (event == L"planned") plannedFiles += record["files"].size();
    if (event == L"deletion") {
      ++deletions;
      // The records name the file in TempDir; its listed path is TempDir, "\" and the name.
      const std::wstring outcome = JsonField(line, "outcome").value_or(L"?");
      const std::wstring path = tempDirOf[pass] + L"\\" + JsonField(line, "name").value_or(L"?");
      ++recordsOf[path];
      if (!s.eitherWay.count(path)) byOutcome[std::string(outcome.begin(), outcome.end())].insert(path);
      else EXPECT_TRUE(outcome == L"deleted" || outcome == L"changed") << line;
    }
  }
  // One pass has the row's outcome; a pass started beside it either found the lock held or,
  // started once the other had finished, found the cleanup not due.
  const std::wstring wanted(s.passOutcome, s.passOutcome + std::strlen(s.passOutcome));
  std::vector<std::wstring> outcomes;
  for (const auto& [pass, outcome] : outcomeOf) outcomes.push_back(outcome);
  const std::size_t turns = static_cast<std::size_t>(s.passesInTurn);
  ASSERT_EQ(outcomes.size(), static_cast<std::size_t>(s.passesAtOnce) * turns) << Tail(written);
  EXPECT_EQ(static_cast<std::size_t>(std::count(outcomes.begin(), outcomes.end(), wanted)), turns) << Tail(written);
  for (const std::wstring& outcome : outcomes) {
    EXPECT_TRUE(outcome == wanted || outcome == L"anotherPassRunning" || outcome == L"notDue");
  }
  EXPECT_EQ(endLines, s.timeWritten ? turns : 0u) << Tail(written);
  if (!ranPass.empty()) {
    // The passes that ran have their whole record: their decision, every planned file, a
    // deletion record for each, and their end.
    EXPECT_EQ(decided.size(), turns);
    EXPECT_TRUE(decided.count(ranPass));
    EXPECT_EQ(plannedFiles, deletions);
  }
  const std::multiset<std::wstring> deleted(goneListed.begin(), goneListed.end());
  EXPECT_EQ(byOutcome.count("leftAlone") + byOutcome.count("notScheduled") + byOutcome.count("changed"), 0u)
      << Tail(written);
  EXPECT_EQ(byOutcome["deleted"], deleted) << Tail(written);
  const std::multiset<std::wstring> scheduled =
      s.holdOpen ? std::multiset<std::wstring>{kTemp + L"\\held.tmp"} : std::multiset<std::wstring>{};
  EXPECT_EQ(byOutcome["scheduled"], scheduled) << Tail(written);
  for (const auto& [path, records] : recordsOf) EXPECT_EQ(records, 1) << std::string(path.begin(), path.end());

  if (s.historyShows.empty() && !s.historyFinished) return;
  const std::wstring historyOutput = kRoot + L"\\history.txt";
  // An older file that is a folder is a journal file that cannot be read: exit code 1.
  ASSERT_EQ(sample::RunProgram(kApp + L"\\purgelet-inspect.exe", L"history", historyOutput),
            s.journal == EJournal::OlderIsAFolder ? 1 : 0);
  const std::string history = ReadFileBytes(historyOutput);
  for (const std::string& shown : s.historyShows) EXPECT_NE(history.find(shown), std::string::npos) << shown << "\n" << history;
  if (s.historyFinished) {
    std::size_t finished = 0;
    for (std::size_t at = history.find("\n  finished     "); at != std::string::npos;
         at = history.find("\n  finished     ", at + 1)) {
      ++finished;
    }
    EXPECT_EQ(finished, static_cast<std::size_t>(*s.historyFinished)) << history;
    EXPECT_EQ(history.find("UNFINISHED"), std::string::npos) << history;
  }
}

std::set<std::wstring> With(std::set<std::wstring> names, std::initializer_list<const wchar_t*> more) {
  for (const wchar_t* name : more) names.insert(name);
  return names;
}

const SScenario kScenarios[] = {
    {.name = "SpaceNotLow", .lastCleanAgo = std::nullopt, .cleanSpace = L"1.5", .gone = {}, .timeWritten = false,
     .passOutcome = "spaceNotLow"},
    {.name = "NotDue", .lastCleanAgo = 5 * kDay, .gone = {}, .timeWritten = false, .passOutcome = "notDue"},
    {.name = "Due", .gone = kOldUnprotected},
    {.name = "DueNeverCleanedBefore", .lastCleanAgo = std::nullopt, .gone = kOldUnprotected},
    {.name = "EmptyTempDir", .tempDirSet = false, .gone = {}, .taskListState = "notRead", .tempDirState = "empty",
     .passOutcome = "noTempDir"},
    {.name = "NoRegistryKey", .keyExists = false, .gone = {}, .timeWritten = false, .taskListState = "absent",
     .passOutcome = "noClientKey"},
    {.name = "FileHeldOpen", .holdOpen = true, .gone = kOldUnprotected},
    {.name = "NoTaskList", .taskList = ETaskList::Absent,
     .gone = With(kOldUnprotected, {L"Movie.avi.part", L"MOVIE.nfo"}), .taskListState = "absent"},
    {.name = "TaskListHeldOpen", .holdTaskList = true, .gone = {}, .taskListState = "unreadable"},
    {.name = "DamagedTaskList", .taskList = ETaskList::DamagedAfterMovie, .gone = {}, .taskListState = "damaged"},
    {.name = "TaskWithTorrentLink", .taskList = ETaskList::WithTorrent, .gone = {}},
    {.name = "NamesEndingInADotOrASpace", .moreFiles = kVictims,
     .gone = With(kOldUnprotected, {L"victim.", L"victim2 "})},
    {.name = "PathLongerThan260", .moreFiles = {{kLongName, 40 * kDay}},
     .gone = With(kOldUnprotected, {kLongName.c_str()})},
    // An expandable AppDataPath names the folder once expanded; its task list protects.
    {.name = "AppDataPathExpandable", .appDataPath = L"%SystemDrive%\\e2e\\data", .appDataType = REG_EXPAND_SZ,
     .gone = kOldUnprotected},
    // A folder no AppDataPath value can hold: the list there is unknown, so everything stays.
    {.name = "AppDataPathTooLong", .dataFolder = kLongData, .gone = {}, .taskListState = "unreadable",
     .taskListReason = "dataFolderTooLong"},
    {.name = "DeviceNames", .moreFiles = kDevices,
     .gone = With(kOldUnprotected, {L"CON", L"nul.txt", L"com1.log", L"aux"})},
    // Read into 260 characters, the first 259 came back, which name the sibling; read whole,
    // the TempDir itself is listed, and the sibling never touched.
    {.name = "TempDirLongerThan259", .tempDir = kLongTemp, .oldFilesElsewhere = {kCutSibling + L"\\old.tmp"},
     .goneElsewhere = {kLongTemp + L"\\old.tmp"}, .gone = {}},
    {.name = "QuotedTempDirOf259", .tempDir = L"\"" + kQuotedTemp + L"\"",
     .oldFilesElsewhere = {kQuotedSibling + L"\\old.tmp"}, .goneElsewhere = {kQuotedTemp + L"\\old.tmp"}, .gone = {}},
    // Joined to the folder, the names would reach the young outside.txt beside it, the young y
    // in its subfolder x, and the running Purgelet.exe.
    {.name = "NamesHoldingASeparator", .tempDir = kHostNames,
     .youngFilesElsewhere = {kRoot + L"\\outside.txt", kHostNames + L"\\x\\y"}, .hostFolder = kHostNames, .gone = {},
     .invalidNames = 3},
    // Both files are listed by one name; whichever the name reaches, the young one stays.
    {.name = "LossyNamesOldFirst", .tempDir = kLossyOldFirst, .hostFolder = kLossyOldFirst, .gone = {},
     .eitherWay = {kLossyOldFirst + L"\\" + kLossyName}},
    {.name = "LossyNamesYoungFirst", .tempDir = kLossyYoungFirst, .hostFolder = kLossyYoungFirst, .gone = {},
     .eitherWay = {kLossyYoungFirst + L"\\" + kLossyName}},
    // One pass at a time: a pass that finds the lock held does nothing and says so.
    {.name = "PassWhileAnotherHoldsTheLock", .holdPassLock = true, .gone = {}, .planned = kOldUnprotected,
     .timeWritten = false, .passOutcome = "anotherPassRunning"},
    // Two passes started together over a journal near its bound: one cleans, its records go
    // whole into the journal as it turns over, and the other's line does not get in the way.
    {.name = "TwoPassesAtOnce", .bulkOldFiles = 1500, .journalBytes = 700000, .passesAtOnce = 2,
     .gone = kOldUnprotected},
    // A journal the pass cannot write changes nothing the pass does.
    {.name = "JournalReadOnly", .gone = kOldUnprotected, .journal = EJournal::ReadOnly},
    {.name = "JournalHeldOpen", .gone = kOldUnprotected, .journal = EJournal::HeldOpen},
    {.name = "JournalFolderCannotBeMade", .gone = kOldUnprotected, .journal = EJournal::FolderBlocked},
    // Another program holds the journal's lock through a pass of 1,000 files: the pass waits for
    // it once and then goes on, deleting what it would have deleted.
    {.name = "JournalLockHeldThroughThePass", .bulkOldFiles = 1000, .gone = kOldUnprotected,
     .journal = EJournal::LockHeld},
    // The older file is a folder and the journal near its bound: the turn-over empties the file
    // without the copy, and two passes after it are whole and finished.
    {.name = "OlderJournalIsAFolder", .bulkOldFiles = 300, .journalBytes = 1040000, .passesInTurn = 2,
     .gone = kOldUnprotected, .journal = EJournal::OlderIsAFolder, .historyFinished = 2},
    // A turn-over cut short left the same lines in both files: history takes each once.
    {.name = "BothJournalFilesHoldTheSameLines", .gone = kOldUnprotected, .journal = EJournal::SameLinesInBoth,
     .historyShows = {"a copy of the start of the current file (a turn-over cut short)",
                      "pass 1-900, 1970-01-01 00:00:01 UTC", "  deleted      3 files, 30 bytes\n"},
     .historyFinished = 2},
    // The pass lock's name belongs to an event: no lock, so no pass, and the record says why.
    {.name = "PassLockNameTakenByAnEvent", .takePassLockName = true, .gone = {}, .planned = kOldUnprotected,
     .timeWritten = false, .passOutcome = "passLockUnavailable",
     .historyShows = {"did not run: the system would not make the lock that keeps passes apart (error 6)"}},
};

INSTANTIATE_TEST_SUITE_P(Scenarios, PurgeletEndToEnd, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<SScenario>& info) { return std::string(info.param.name); });

}  // namespace
