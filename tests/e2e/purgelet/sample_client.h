// A Pellorin client as Purgelet meets it, made inside a Wine prefix (or on Windows) with the
// system's own calls: the client's registry key, config\preferences.ini beside Purgelet.exe,
// a task list, and a temporary folder of files with chosen ages. Shared by the end-to-end
// driver and the demo.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/task_list_writer.h"

namespace sample {

constexpr std::int64_t kDay = 86400;

std::int64_t UnixNow();

// Folders and files.
void RecreateFolder(const std::wstring& path);
bool WriteBytes(const std::wstring& path, const std::string& bytes);
// A small file whose last write lies `secondsAgo` before `now`.
bool MakeAgedFile(const std::wstring& path, std::int64_t now, std::int64_t secondsAgo);
bool Exists(const std::wstring& path);
// The names of a folder's entries, "." and ".." left out.
std::vector<std::wstring> ListNames(const std::wstring& folder);

// config\preferences.ini in `appFolder`, section Ormel; keys with an empty value are left out.
bool WriteSettings(const std::wstring& appFolder, const std::wstring& cleanTime, const std::wstring& cleanSpace,
                   const std::wstring& tempDir);

// HKEY_CURRENT_USER\Software\Trumvale\Pellorin.
void DeleteClientKey();
// AppDataPath is written with `appDataType` (REG_SZ or REG_EXPAND_SZ) unless it is empty.
bool CreateClientKey(const std::wstring& appDataPath, std::optional<std::uint64_t> lastCleanTime,
                     unsigned long appDataType = 1);
bool ClientKeyExists();
// LastCleanTime when it is a REG_QWORD of 8 bytes; none when missing or of another form.
std::optional<std::uint64_t> ReadLastCleanTime();

// The machine's pending file operations (HKLM\...\Session Manager\PendingFileRenameOperations).
std::vector<std::wstring> PendingFileOperations();
void ClearPendingFileOperations();

// A task list with one file link per name, one task per name.
std::string FileLinkTaskList(const std::vector<std::u16string>& fileNames);
std::u16string FileLink(const std::u16string& fileName);

// Starts `exe` with `arguments`, waits, returns its exit code (-1 when it could not start or
// did not end within two minutes). Standard output goes to `outputFile` when one is named.
int RunProgram(const std::wstring& exe, const std::wstring& arguments = L"", const std::wstring& outputFile = L"");
// Starts `exe` `count` times, one right after the other, then waits for all: their exit codes,
// -1 for one that could not start or did not end within two minutes.
std::vector<int> RunTogether(const std::wstring& exe, int count);

}  // namespace sample
