#include "platform/read_only_file.h"

#include <algorithm>

#include "platform/file_system.h"
#include "platform/win/win32.h"

namespace pellorin {

namespace {
HANDLE AsHandle(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }
}  // namespace

CReadOnlyFile::~CReadOnlyFile() { Close(); }

bool CReadOnlyFile::Open(const std::u16string& path, bool besideWriters) {
  Close();
  // A NUL inside the text would silently open a different, shorter path.
  if (path.find(u'\0') != std::u16string::npos) return false;
  const DWORD share = besideWriters ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE : 0;
  HANDLE h = CreateFileW(W(path), GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    // A sharing violation or access denied means the file exists and someone else decides
    // about it.
    openError_ = GetLastError();
    missing_ = IsNotThereError(openError_);
    return false;
  }
  handle_ = reinterpret_cast<std::intptr_t>(h);
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(h, &size) || size.QuadPart < 0) {
    Close();
    return false;
  }
  size_ = static_cast<std::uint64_t>(size.QuadPart);
  return true;
}

void CReadOnlyFile::Close() {
  if (IsOpen()) CloseHandle(AsHandle(handle_));
  handle_ = kInvalidHandle;
  size_ = 0;
  missing_ = false;
  openError_ = 0;
  readFailed_ = false;
}

std::size_t CReadOnlyFile::Read(void* dst, std::size_t count) {
  if (!IsOpen()) return 0;
  auto* out = static_cast<unsigned char*>(dst);
  std::size_t done = 0;
  while (done < count) {
    // ReadFile counts in DWORDs.
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(count - done, 1u << 30));
    DWORD got = 0;
    if (!ReadFile(AsHandle(handle_), out + done, want, &got, nullptr)) {
      readFailed_ = true;
      break;
    }
    if (got == 0) break;
    done += got;
  }
  return done;
}

}  // namespace pellorin
