// Portable build only: what a Windows program would see of a host file's attributes and last
// write, from its stat record.
#pragma once

#include <sys/stat.h>

#include <string_view>

#include "platform/file_stamp.h"

namespace pellorin {

// Folders carry FILE_ATTRIBUTE_DIRECTORY, files FILE_ATTRIBUTE_ARCHIVE (as new files do), and
// names starting with a dot FILE_ATTRIBUTE_HIDDEN; the last write in the local calendar.
SFileStamp HostFileStamp(const struct stat& info, std::string_view name);

}  // namespace pellorin
