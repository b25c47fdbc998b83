#include "tests/support/task_list_writer.h"

#include <fstream>
#include <stdexcept>

#include "platform/code_page.h"

namespace pellorin {

std::vector<SStringForm> AllStringForms() {
  std::vector<SStringForm> forms;
  for (CharForm chars : {CharForm::Narrow, CharForm::Wide}) {
    for (LengthForm length :
         {LengthForm::Shortest, LengthForm::Byte, LengthForm::Word, LengthForm::Dword, LengthForm::Qword}) {
      forms.push_back({chars, length});
    }
  }
  return forms;
}

CTaskListWriter& CTaskListWriter::U8(std::uint8_t v) {
  bytes_.push_back(static_cast<char>(v));
  return *this;
}

CTaskListWriter& CTaskListWriter::U16(std::uint16_t v) { return U8(v & 0xFF).U8(v >> 8); }
CTaskListWriter& CTaskListWriter::U32(std::uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
CTaskListWriter& CTaskListWriter::U64(std::uint64_t v) { return U32(v & 0xFFFFFFFFu).U32(v >> 32); }

CTaskListWriter& CTaskListWriter::Raw(std::string_view bytes) {
  bytes_.append(bytes);
  return *this;
}

void CTaskListWriter::Length(std::uint64_t length, bool wide, LengthForm form) {
  if (form == LengthForm::Shortest) {
    // 0xFFFE as a first 16-bit length would read as the wide marker.
    form = length < 0xFF                                         ? LengthForm::Byte
           : length < 0xFFFF && (wide || length != 0xFFFE)       ? LengthForm::Word
           : length < 0xFFFFFFFFu                                ? LengthForm::Dword
                                                                 : LengthForm::Qword;
  }
  if (wide) U8(0xFF).U16(0xFFFE);
  const bool fits = form == LengthForm::Byte    ? length < 0xFF
                    : form == LengthForm::Word  ? length < 0xFFFF && (wide || length != 0xFFFE)
                    : form == LengthForm::Dword ? length < 0xFFFFFFFFu
                                                : true;
  if (!fits) throw std::invalid_argument("length does not fit the chosen form");
  switch (form) {
    case LengthForm::Byte: U8(static_cast<std::uint8_t>(length)); break;
    case LengthForm::Word: U8(0xFF).U16(static_cast<std::uint16_t>(length)); break;
    case LengthForm::Dword: U8(0xFF).U16(0xFFFF).U32(static_cast<std::uint32_t>(length)); break;
    default: U8(0xFF).U16(0xFFFF).U32(0xFFFFFFFFu).U64(length); break;
  }
}

CTaskListWriter& CTaskListWriter::String(std::u16string_view text, SStringForm form) {
  if (form.chars == CharForm::Narrow) {
    // A double-byte code page may need two bytes a character.
    std::string bytes(text.size() * 2, '\0');
    bytes.resize(WideToAnsiBytes(text, bytes.data(), bytes.size()));
    return NarrowBytes(bytes, form.length);
  }
  Length(text.size(), true, form.length);
  for (char16_t c : text) U16(c);
  return *this;
}

CTaskListWriter& CTaskListWriter::NarrowBytes(std::string_view bytes, LengthForm length) {
  Length(bytes.size(), false, length);
  return Raw(bytes);
}

CTaskListWriter& CTaskListWriter::Task(const STaskFixture& task, std::span<const SStringForm> forms,
                                       std::size_t first) {
  std::size_t next = first;
  auto form = [&] { return forms.empty() ? SStringForm{} : forms[next++ % forms.size()]; };
  U32(0).U32(task.value1).String(task.text1, form());
  U32(task.value2).String(task.text2, form());
  U64(task.value64).I32(static_cast<std::int32_t>(task.links.size()));
  for (const std::u16string& link : task.links) String(link, form());
  return *this;
}

std::string TaskListBytes(const TaskGroups& groups, std::span<const SStringForm> forms) {
  CTaskListWriter writer;
  writer.U32(0x00000001);
  // The rotation runs on across tasks, so that every form meets every field.
  std::size_t first = 0;
  for (const auto& group : groups) {
    writer.I32(static_cast<std::int32_t>(group.size()));
    for (const STaskFixture& task : group) {
      writer.Task(task, forms, first);
      first += 2 + task.links.size();
    }
  }
  return writer.Bytes();
}

std::string TaskListBytes(const TaskGroups& groups, SStringForm form) {
  return TaskListBytes(groups, std::span(&form, 1));
}

namespace {
std::u16string Decimal(std::uint64_t n) {
  const std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}
}  // namespace

TaskGroups SampleTaskGroups(std::size_t taskCount, std::size_t linksPerTask) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  TaskGroups groups;
  for (std::size_t t = 0; t < taskCount; ++t) {
    const std::u16string number = Decimal(100000 + t);
    STaskFixture task{static_cast<std::uint32_t>(t), u"Show S01E" + number + u" 720p", 2,
                   u"D:\\Downloads\\Shows", 734003200ull + t, {}};
    for (std::size_t l = 0; l < linksPerTask; ++l) {
      std::u16string hash;
      for (std::size_t i = 0; i < 32; ++i) hash.push_back(kHex[(t * 31 + l * 7 + i * 13) % 16]);
      const std::u16string name =
          (l % 2 == 0 ? u"Show.S01E" : u"Show%20Extra%20") + number + u"." + Decimal(l) + u".mkv";
      task.links.push_back((l % 3 == 2 ? u"ed2k://|file|" : u"mivra://|file|") + name + u"|" +
                           Decimal(734003200ull + t * 1000 + l) + u"|" + hash + u"|/");
    }
    groups[t % 3].push_back(std::move(task));
  }
  return groups;
}

bool WriteFileBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

}  // namespace pellorin
