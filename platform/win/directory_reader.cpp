#include "platform/directory_reader.h"

#include <memory>

#include "platform/win/file_handle.h"
#include "platform/win/win32.h"

namespace pellorin {

namespace {

// A find handle's invalid value is INVALID_HANDLE_VALUE, not null, and it closes with FindClose.
struct SFindCloser {
  void operator()(HANDLE handle) const { FindClose(handle); }
};
using ScopedFindHandle = std::unique_ptr<void, SFindCloser>;

// Fills `entry` in place: its name keeps the room an earlier name made, so a listing of many
// files makes no allocation per entry.
void FillEntry(const WIN32_FIND_DATAW& data, SDirectoryEntry& entry) {
  entry.name.assign(U(data.cFileName));
  entry.attributes = data.dwFileAttributes;
  entry.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  entry.localWriteTime = {};
  entry.hasLocalWriteTime = LocalCalendarOf(data.ftLastWriteTime, &entry.localWriteTime);
}

class CWinDirectoryReader final : public IDirectoryReader {
 public:
  bool ForEachEntry(const std::u16string& pattern,
                    const std::function<void(const SDirectoryEntry&)>& visit) const override {
    WIN32_FIND_DATAW data{};
    HANDLE raw = FindFirstFileW(W(pattern), &data);
    if (raw == INVALID_HANDLE_VALUE) return false;
    const ScopedFindHandle find(raw);
    SDirectoryEntry entry{};
    do {
      FillEntry(data, entry);
      visit(entry);
    } while (FindNextFileW(find.get(), &data));
    return true;
  }
};

}  // namespace

const IDirectoryReader& SystemDirectoryReader() {
  static const CWinDirectoryReader reader;
  return reader;
}

}  // namespace pellorin
