// One task of the client's task list, as the task list file holds it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pellorin {

// Four words the client keeps per task in memory; never stored in the task list file.
struct STaskRecord {
  std::uint32_t words[4];
};
static_assert(sizeof(STaskRecord) == 16);

class CTaskInfo {
 public:
  CTaskInfo() = default;
  CTaskInfo(const CTaskInfo&) = default;
  CTaskInfo(CTaskInfo&&) = default;
  CTaskInfo& operator=(const CTaskInfo&) = default;
  CTaskInfo& operator=(CTaskInfo&&) = default;
  virtual ~CTaskInfo() = default;

  // Only links is used by this system; the other fields are read to keep the position right.
  std::uint32_t value1 = 0;
  std::u16string text1;
  std::uint32_t value2 = 0;
  std::u16string text2;
  std::u16string text3;  // not in the file
  std::uint64_t value64 = 0;
  std::vector<STaskRecord> records;  // not in the file
  std::vector<std::u16string> links;
};

}  // namespace pellorin
