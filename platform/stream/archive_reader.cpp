#include "platform/stream/archive_reader.h"

#include <algorithm>

#include "platform/read_only_file.h"

namespace pellorin {

namespace {
// Larger than the class library's 1 KiB: the task list is read in one pass and a big
// buffer saves system calls. The format does not depend on it.
constexpr std::size_t kBufferSize = 64 * 1024;
}  // namespace

CArchiveReader::CArchiveReader(CReadOnlyFile& file)
    : file_(&file), buffer_(new unsigned char[kBufferSize]), unreadInFile_(file.Size()) {
  pos_ = end_ = buffer_.get();
}

CArchiveReader::CArchiveReader(std::span<const unsigned char> bytes)
    : pos_(bytes.data()), end_(bytes.data() + bytes.size()) {}

std::uint64_t CArchiveReader::Remaining() const {
  if (failed_) return 0;
  return static_cast<std::uint64_t>(end_ - pos_) + unreadInFile_;
}

bool CArchiveReader::Refill() {
  if (file_ == nullptr) return false;
  const std::size_t got = file_->Read(buffer_.get(), kBufferSize);
  unreadInFile_ -= std::min<std::uint64_t>(unreadInFile_, got);
  pos_ = buffer_.get();
  end_ = pos_ + got;
  return got != 0;
}

bool CArchiveReader::ReadBytesSlow(void* dst, std::size_t count) {
  auto* out = static_cast<unsigned char*>(dst);
  std::size_t done = 0;
  while (!failed_ && done < count) {
    if (pos_ == end_) {
      // A large block goes straight into the caller's memory, past the buffer.
      if (file_ != nullptr && count - done >= kBufferSize) {
        const std::size_t got = file_->Read(out + done, count - done);
        unreadInFile_ -= std::min<std::uint64_t>(unreadInFile_, got);
        done += got;
        if (done < count) failed_ = true;
        break;
      }
      if (!Refill()) {
        failed_ = true;
        break;
      }
    }
    const std::size_t take = std::min<std::size_t>(count - done, static_cast<std::size_t>(end_ - pos_));
    std::memcpy(out + done, pos_, take);
    pos_ += take;
    done += take;
  }
  if (failed_) {
    if (count != 0) std::memset(dst, 0, count);
    return false;
  }
  return true;
}

void CArchiveReader::Skip(std::size_t count) {
  unsigned char scratch[256];
  while (count != 0 && !failed_) {
    const std::size_t step = std::min(count, sizeof scratch);
    ReadBytes(scratch, step);
    count -= step;
  }
}

}  // namespace pellorin
