#include "cleanup/record_block.h"

namespace pellorin {

bool CRecordBlock::Add(std::string_view record, std::int64_t nowMilliseconds) {
  if (records_ == 0) {
    firstAt_ = nowMilliseconds;
    if (lines_.capacity() == 0) lines_.reserve(bounds_.bytes + 1024);
  }
  // Room first, so that running out of memory leaves no line without its line feed.
  lines_.reserve(lines_.size() + record.size() + 1);
  lines_.append(record);
  lines_.push_back('\n');
  ++records_;
  return records_ >= bounds_.records || lines_.size() >= bounds_.bytes ||
         nowMilliseconds - firstAt_ >= bounds_.milliseconds;
}

void CRecordBlock::Clear() {
  lines_.clear();
  records_ = 0;
}

}  // namespace pellorin
