// Writes task list files in the client's format, for test fixtures, fuzz seeds and the demo.
// Not part of the programs: Purgelet only ever reads these files.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pellorin {

// One task as the file stores it (the leading word of a record is always written as 0).
struct STaskFixture {
  std::uint32_t value1 = 0;
  std::u16string text1;
  std::uint32_t value2 = 0;
  std::u16string text2;
  std::uint64_t value64 = 0;
  std::vector<std::u16string> links;
};

// How one string is stored: its characters narrow (one byte each, in the writer's ANSI code
// page) or wide (UTF-16LE), and the width of its length. Shortest picks what the client's
// archive picks; a wider form than needed is legal and read alike.
enum class CharForm { Narrow, Wide };
enum class LengthForm { Shortest, Byte, Word, Dword, Qword };
struct SStringForm {
  CharForm chars = CharForm::Wide;
  LengthForm length = LengthForm::Shortest;
};

// Every combination of character and length form, for round-trip tables.
std::vector<SStringForm> AllStringForms();

// Byte-level building blocks, for files no client would write.
class CTaskListWriter {
 public:
  CTaskListWriter& U8(std::uint8_t v);
  CTaskListWriter& U16(std::uint16_t v);
  CTaskListWriter& U32(std::uint32_t v);
  CTaskListWriter& I32(std::int32_t v) { return U32(static_cast<std::uint32_t>(v)); }
  CTaskListWriter& U64(std::uint64_t v);
  CTaskListWriter& Raw(std::string_view bytes);
  // A text; narrow text is converted to the ANSI code page (unmappable characters become '?').
  CTaskListWriter& String(std::u16string_view text, SStringForm form = {});
  // Narrow characters given as bytes, for exact code-page fixtures.
  CTaskListWriter& NarrowBytes(std::string_view bytes, LengthForm length = LengthForm::Shortest);
  // One record; its i-th string (text1, text2, then the links) takes forms[(first + i) % size].
  CTaskListWriter& Task(const STaskFixture& task, std::span<const SStringForm> forms, std::size_t first = 0);
  CTaskListWriter& Task(const STaskFixture& task, SStringForm form = {}) { return Task(task, std::span(&form, 1)); }

  const std::string& Bytes() const { return bytes_; }

 private:
  void Length(std::uint64_t length, bool wide, LengthForm form);
  std::string bytes_;
};

using TaskGroups = std::array<std::vector<STaskFixture>, 3>;

// A whole file: a 4-byte header, then the three groups, each a count and its records.
// Strings take the forms in turn across the whole file.
std::string TaskListBytes(const TaskGroups& groups, std::span<const SStringForm> forms);
std::string TaskListBytes(const TaskGroups& groups, SStringForm form = {});

// A large, plausible task list for benchmarks: every task names a title and a folder and
// carries linksPerTask file links (mivra and ed2k forms, some names with escapes), all strings
// wide, as the client writes them. Tasks are spread over the three groups.
TaskGroups SampleTaskGroups(std::size_t taskCount, std::size_t linksPerTask);

bool WriteFileBytes(const std::filesystem::path& path, std::string_view bytes);

}  // namespace pellorin
