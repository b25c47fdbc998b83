#include "platform/append_file.h"

#include "platform/win/win32.h"

namespace pellorin {

namespace {

HANDLE AsHandle(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }

// The lock is one byte far beyond any journal's end. Windows' byte-range locks are mandatory,
// so a lock on the contents would refuse readers; one out there refuses nobody, and still
// excludes every other writer that asks for the same byte.
OVERLAPPED LockedRange() {
  OVERLAPPED range{};
  range.Offset = 0;
  range.OffsetHigh = 0x40000000;  // 2^62
  return range;
}

}  // namespace

CAppendFile::~CAppendFile() { Close(); }

bool CAppendFile::Open(const std::u16string& path) {
  Close();
  if (path.empty() || path.find(u'\0') != std::u16string::npos) return false;
  // Reading is needed for the lock (LockFileEx wants read or write access) and to copy the
  // file at its turn-over; writing data to empty it. Readers and other writers may hold it.
  HANDLE h = CreateFileW(W(path), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  handle_ = reinterpret_cast<std::intptr_t>(h);
  return true;
}

void CAppendFile::Close() {
  if (!IsOpen()) return;
  Unlock();
  CloseHandle(AsHandle(handle_));
  handle_ = kInvalidHandle;
}

CAppendFile::ELockTry CAppendFile::TryLock() {
  if (locked_) return ELockTry::Taken;
  if (!IsOpen()) return ELockTry::Failed;
  OVERLAPPED range = LockedRange();
  if (LockFileEx(AsHandle(handle_), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &range)) {
    locked_ = true;
    return ELockTry::Taken;
  }
  // Held by another writer for the few moments of its append; any other failure is final.
  return GetLastError() == ERROR_LOCK_VIOLATION ? ELockTry::Held : ELockTry::Failed;
}

void CAppendFile::Unlock() {
  if (!locked_) return;
  OVERLAPPED range = LockedRange();
  UnlockFileEx(AsHandle(handle_), 0, 1, 0, &range);
  locked_ = false;
}

bool CAppendFile::Append(std::string_view bytes) {
  if (!IsOpen() || bytes.size() > 0x7FFFFFFF) return false;
  // This offset means "the end of the file", as FILE_APPEND_DATA alone would: the handle may
  // write data too, for Truncate.
  OVERLAPPED atEnd{};
  atEnd.Offset = 0xFFFFFFFF;
  atEnd.OffsetHigh = 0xFFFFFFFF;
  DWORD written = 0;
  return WriteFile(AsHandle(handle_), bytes.data(), static_cast<DWORD>(bytes.size()), &written, &atEnd) &&
         written == bytes.size();
}

bool CAppendFile::SizeNow(std::uint64_t* size) const {
  LARGE_INTEGER now{};
  if (!IsOpen() || !GetFileSizeEx(AsHandle(handle_), &now) || now.QuadPart < 0) return false;
  *size = static_cast<std::uint64_t>(now.QuadPart);
  return true;
}

bool CAppendFile::ReadAt(std::uint64_t offset, char* buffer, std::size_t size, std::size_t* got) const {
  *got = 0;
  if (!IsOpen()) return false;
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD read = 0;
  const DWORD wanted = size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<DWORD>(size);
  if (!ReadFile(AsHandle(handle_), buffer, wanted, &read, &at)) return GetLastError() == ERROR_HANDLE_EOF;
  *got = read;
  return true;
}

bool CAppendFile::Truncate() {
  FILE_END_OF_FILE_INFO end{};
  return IsOpen() && SetFileInformationByHandle(AsHandle(handle_), FileEndOfFileInfo, &end, sizeof end);
}

}  // namespace pellorin
