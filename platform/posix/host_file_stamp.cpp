#include "platform/posix/host_file_stamp.h"

#include <ctime>

namespace pellorin {

SFileStamp HostFileStamp(const struct stat& info, std::string_view name) {
  SFileStamp stamp;
  stamp.attributes = S_ISDIR(info.st_mode) ? 0x10 : 0x20;
  if (!name.empty() && name[0] == '.') stamp.attributes |= 0x02;
  std::tm local{};
  const std::time_t when = info.st_mtime;
  stamp.hasLocalWriteTime = localtime_r(&when, &local) != nullptr;
  if (stamp.hasLocalWriteTime) {
    stamp.localWriteTime = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                            local.tm_hour,        local.tm_min,     local.tm_sec};
  }
  return stamp;
}

}  // namespace pellorin
