#include "tasklist/task_list_reader.h"

#include <bit>
#include <cstring>

#include "platform/stream/archive_reader.h"
#include "platform/code_page.h"
#include "platform/file_system.h"
#include "platform/read_only_file.h"

namespace pellorin {

namespace {

constexpr const char16_t* kDataFolderValue = u"AppDataPath";

struct SStringHeader {
  std::uint64_t length = 0;
  bool wide = false;
};

// The archive writes the shortest of 8, 16, 32 and 64-bit lengths, each longer one behind
// an all-ones marker in the shorter; the 16-bit marker 0xFFFE says "wide characters follow"
// and restarts the length once.
SStringHeader ReadStringHeader(CArchiveReader& reader) {
  SStringHeader header;
  const std::uint8_t b = reader.ReadU8();
  if (b < 0xFF) {
    header.length = b;
    return header;
  }
  std::uint16_t w = reader.ReadU16();
  if (w == 0xFFFE) {
    header.wide = true;
    const std::uint8_t b2 = reader.ReadU8();
    if (b2 < 0xFF) {
      header.length = b2;
      return header;
    }
    w = reader.ReadU16();  // 0xFFFE is an ordinary length here
  }
  if (w < 0xFFFF) {
    header.length = w;
    return header;
  }
  const std::uint32_t d = reader.ReadU32();
  if (d != 0xFFFFFFFFu) {
    if (header.wide && d > 0x7FFFFFFFu) reader.Fail();
    header.length = d;
    return header;
  }
  const std::uint64_t q = reader.ReadU64();
  if (q > 0x7FFFFFFFu) reader.Fail();
  header.length = q;
  return header;
}

std::u16string ReadWideChars(CArchiveReader& reader, std::uint64_t units) {
  if (units > reader.Remaining() / 2) {
    reader.Fail();
    return {};
  }
  std::u16string text(static_cast<std::size_t>(units), u'\0');
  if (!reader.ReadBytes(text.data(), text.size() * 2)) return {};
  if constexpr (std::endian::native == std::endian::big) {
    for (char16_t& c : text) c = static_cast<char16_t>((c >> 8) | (c << 8));
  }
  return text;
}

std::u16string ReadNarrowChars(CArchiveReader& reader, std::uint64_t bytes) {
  if (bytes > reader.Remaining()) {
    reader.Fail();
    return {};
  }
  std::string raw(static_cast<std::size_t>(bytes), '\0');
  if (!reader.ReadBytes(raw.data(), raw.size())) return {};
  return AnsiBytesToWide(raw);
}

}  // namespace

ETaskListReason DataFolderValueFailure(const SRegistryText& value) {
  switch (value.state) {
    case ERegistryTextState::Read: break;
    // Only a value that does not exist says "no data folder"; one that is there but cannot be
    // used still points somewhere, and the list there may hold live downloads.
    case ERegistryTextState::Missing: return ETaskListReason::NoDataFolderValue;
    case ERegistryTextState::OtherType: return ETaskListReason::DataFolderOtherType;
    case ERegistryTextState::Malformed: return ETaskListReason::DataFolderMalformed;
    case ERegistryTextState::TooLong: return ETaskListReason::DataFolderTooLong;
    case ERegistryTextState::UnknownVariable: return ETaskListReason::DataFolderUnknownVariable;
    case ERegistryTextState::QueryFailed: return ETaskListReason::DataFolderQueryFailed;
  }
  return value.text.empty() ? ETaskListReason::DataFolderEmpty : ETaskListReason::None;
}

namespace {

bool Fail(STaskListOutcome* failure, ETaskListReason reason, std::uint32_t error = 0) {
  if (failure != nullptr) *failure = TaskListFailure(reason, error);
  return false;
}

}  // namespace

bool LocateTaskList(IClientRegistry& registry, std::u16string& path, STaskListOutcome* failure) {
  SRegistryText folder;
  {
    const std::unique_ptr<IClientKey> key = registry.OpenClientKey();
    if (!key) return Fail(failure, ETaskListReason::NoClientKey);
    folder = key->ReadText(kDataFolderValue, kMaxPathChars);
  }  // the key is closed right after the read
  if (const ETaskListReason unusable = DataFolderValueFailure(folder); unusable != ETaskListReason::None) {
    return Fail(failure, unusable);
  }
  const SPathProbe probe = ProbePath(folder.text);
  if (probe.presence == EPathPresence::Missing) return Fail(failure, ETaskListReason::NoDataFolder, probe.systemError);
  if (probe.presence == EPathPresence::Unknown) {
    return Fail(failure, ETaskListReason::DataFolderUnreachable, probe.systemError);
  }
  // The folder is taken as stored: one that ends in a backslash gives a doubled one.
  path = folder.text + u"\\" + kTaskListFileName;
  return true;
}

STaskListOutcome ReadTaskListFile(const std::u16string& path, std::vector<CTaskInfo>& tasks) {
  if (path.empty()) return TaskListFailure(ETaskListReason::NoFile);
  // Checked here as well, so that both builds refuse what Windows cannot open.
  if (path.size() >= kMaxPathChars) return TaskListFailure(ETaskListReason::PathTooLong);
  CReadOnlyFile file;
  if (!file.Open(path)) {
    return TaskListFailure(file.Missing() ? ETaskListReason::NoFile : ETaskListReason::FileRefused, file.OpenError());
  }
  CArchiveReader reader(file);
  const std::size_t before = tasks.size();
  const bool complete = ReadTaskList(reader, tasks);
  // A failed read looks like the end of the file to the reader; it is no damage of the file.
  if (file.ReadFailed()) {
    tasks.erase(tasks.begin() + static_cast<std::ptrdiff_t>(before), tasks.end());
    return TaskListFailure(ETaskListReason::ReadFailed);
  }
  return {complete ? ETaskListState::Read : ETaskListState::Damaged, ETaskListReason::None};
}

bool ReadTaskList(CArchiveReader& reader, std::vector<CTaskInfo>& tasks) {
  reader.Skip(4);  // header
  for (int group = 0; group < 3 && !reader.Failed(); ++group) ReadTaskGroup(reader, tasks);
  return !reader.Failed();
}

void ReadTaskGroup(CArchiveReader& reader, std::vector<CTaskInfo>& tasks) {
  const std::int32_t count = reader.ReadI32();
  // A count of 0 or below means an empty group. A count beyond the file's bytes is met by
  // the first record that runs out of them; nothing is reserved for it.
  for (std::int32_t i = 0; i < count && !reader.Failed(); ++i) {
    CTaskInfo task;
    ReadTaskInfo(reader, task);
    if (reader.Failed()) break;
    tasks.push_back(std::move(task));
  }
}

void ReadTaskInfo(CArchiveReader& reader, CTaskInfo& task) {
  reader.Skip(4);  // leading word
  task.value1 = reader.ReadU32();
  task.text1 = ReadArchiveString(reader);
  task.value2 = reader.ReadU32();
  task.text2 = ReadArchiveString(reader);
  task.value64 = reader.ReadU64();
  const std::int32_t linkCount = reader.ReadI32();
  task.links.clear();
  // Links are appended as they are read: the count alone proves nothing about the file.
  for (std::int32_t i = 0; i < linkCount && !reader.Failed(); ++i) {
    std::u16string link = ReadArchiveString(reader);
    if (reader.Failed()) break;
    task.links.push_back(std::move(link));
  }
}

std::u16string ReadArchiveString(CArchiveReader& reader) {
  const SStringHeader header = ReadStringHeader(reader);
  if (reader.Failed() || header.length == 0) return {};
  return header.wide ? ReadWideChars(reader, header.length) : ReadNarrowChars(reader, header.length);
}

}  // namespace pellorin
