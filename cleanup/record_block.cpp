#include "cleanup/record_block.h"

namespace pellorin {

bool CRecordBlock::Add(std::string_view line, std::int64_t nowMilliseconds) {
  if (records_ == 0) firstAt_ = nowMilliseconds;
  lines_.append(line);
  ++records_;
  return records_ >= bounds_.records || lines_.size() >= bounds_.bytes ||
         nowMilliseconds - firstAt_ >= bounds_.milliseconds;
}

std::string CRecordBlock::Take() {
  std::string block;
  block.swap(lines_);
  records_ = 0;
  return block;
}

}  // namespace pellorin
