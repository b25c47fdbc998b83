#include "platform/append_file.h"

#include "platform/win/win32.h"

namespace pellorin {

namespace {
HANDLE AsHandle(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }
}  // namespace

CAppendFile::~CAppendFile() { Close(); }

bool CAppendFile::Open(const std::u16string& path) {
  Close();
  if (path.empty() || path.find(u'\0') != std::u16string::npos) return false;
  // FILE_APPEND_DATA alone: every write lands at the end, whoever else appends. Readers and
  // other appenders may hold it meanwhile.
  HANDLE h = CreateFileW(W(path), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  handle_ = reinterpret_cast<std::intptr_t>(h);
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(h, &size) || size.QuadPart < 0) {
    Close();
    return false;
  }
  size_ = static_cast<std::uint64_t>(size.QuadPart);
  return true;
}

void CAppendFile::Close() {
  if (IsOpen()) CloseHandle(AsHandle(handle_));
  handle_ = kInvalidHandle;
  size_ = 0;
}

bool CAppendFile::Append(std::string_view bytes) {
  if (!IsOpen() || bytes.size() > 0x7FFFFFFF) return false;
  DWORD written = 0;
  const bool ok = WriteFile(AsHandle(handle_), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                  written == bytes.size();
  size_ += written;
  return ok;
}

}  // namespace pellorin
