#include <dirent.h>
#include <sys/stat.h>

#include <memory>

#include "platform/directory_reader.h"
#include "platform/posix/host_file_stamp.h"
#include "platform/posix/native_text.h"

namespace pellorin {

namespace {

struct SDirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};
using ScopedDir = std::unique_ptr<DIR, SDirCloser>;

// Only the match-all patterns the system uses ("folder\*.*", "folder\*") are understood here.
bool SplitPattern(const std::u16string& pattern, std::u16string* folder) {
  for (const std::u16string_view tail : {std::u16string_view(u"\\*.*"), std::u16string_view(u"\\*"),
                                         std::u16string_view(u"/*.*"), std::u16string_view(u"/*")}) {
    if (pattern.size() >= tail.size() && std::u16string_view(pattern).substr(pattern.size() - tail.size()) == tail) {
      *folder = pattern.substr(0, pattern.size() - tail.size());
      return true;
    }
  }
  return false;
}

SDirectoryEntry ToEntry(const std::string& folder, const char* name) {
  SDirectoryEntry entry{};
  entry.name = FromHostName(name);
  const std::string full = folder.empty() ? std::string("/") + name : folder + "/" + name;
  struct stat info {};
  if (stat(full.c_str(), &info) != 0 && lstat(full.c_str(), &info) != 0) return entry;
  const SFileStamp stamp = HostFileStamp(info, name);
  entry.attributes = stamp.attributes;
  entry.hasLocalWriteTime = stamp.hasLocalWriteTime;
  entry.localWriteTime = stamp.localWriteTime;
  if (!S_ISDIR(info.st_mode)) entry.size = static_cast<std::uint64_t>(info.st_size);
  return entry;
}

class CPortableDirectoryReader final : public IDirectoryReader {
 public:
  bool ForEachEntry(const std::u16string& pattern,
                    const std::function<void(const SDirectoryEntry&)>& visit) const override {
    std::u16string folder;
    if (!SplitPattern(pattern, &folder)) return false;
    const std::string host = ToHostPath(folder);
    const ScopedDir dir(opendir(host.empty() ? "/" : host.c_str()));
    if (!dir) return false;
    while (const dirent* item = readdir(dir.get())) {
      // Its name would lead back to a different file; no Windows listing holds it anyway.
      if (HostNameIsAmbiguous(item->d_name)) continue;
      visit(ToEntry(host, item->d_name));
    }
    return true;
  }
};

}  // namespace

const IDirectoryReader& SystemDirectoryReader() {
  static const CPortableDirectoryReader reader;
  return reader;
}

}  // namespace pellorin
