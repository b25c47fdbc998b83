#include "report/unsent_report.h"

#include "platform/client_registry.h"
#include "platform/file_system.h"
#include "platform/known_folder.h"
#include "platform/process_id.h"
#include "platform/time64.h"
#include "platform/win/file_handle.h"
#include "platform/win/registry_key.h"
#include "report/module_path_rules.h"
#include "report/report_rules.h"

namespace pellorin {

namespace {

bool IsNameTaken(DWORD error) { return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS; }

class CSystemReportFiles final : public IKeptReportFiles {
 public:
  EFileStep CreateAndWrite(const std::u16string& path, std::string_view bytes) override {
    const ScopedFileHandle file = AdoptFileHandle(
        CreateFileW(W(path), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return IsNameTaken(GetLastError()) ? EFileStep::kTaken : EFileStep::kFailed;
    // One WriteFile takes at most 4 GiB less one byte; a report is a few megabytes at most.
    while (!bytes.empty()) {
      const DWORD chunk = bytes.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(bytes.size());
      DWORD written = 0;
      if (!WriteFile(file.get(), bytes.data(), chunk, &written, nullptr) || written == 0) return EFileStep::kFailed;
      bytes.remove_prefix(written);
    }
    // On disk before it gets its name, so that the name never stands for less than the whole.
    return FlushFileBuffers(file.get()) ? EFileStep::kDone : EFileStep::kFailed;
  }

  EFileStep RenameToNew(const std::u16string& from, const std::u16string& to) override {
    if (MoveFileExW(W(from), W(to), 0)) return EFileStep::kDone;
    return IsNameTaken(GetLastError()) ? EFileStep::kTaken : EFileStep::kFailed;
  }

  void Remove(const std::u16string& path) override { DeleteFileW(W(path)); }
};

}  // namespace

SClientDataPlace ReadClientDataPlace() {
  // Reading is all it needs: a user who may not change the client's key still gets the place.
  const ScopedRegistryKey client = OpenRegistryKey(HKEY_CURRENT_USER, kClientKeyPath, KEY_READ);
  if (!client) return {};
  // Read as Purgelet reads it: a REG_EXPAND_SZ folder comes expanded.
  return {ReadRegistryText(client.get(), u"AppDataPath", kMaxPathChars).text,
          ReadRegistryText(client.get(), u"AppName", kAppNameBufferChars).text};
}

IKeptReportFiles& SystemReportFiles() {
  static CSystemReportFiles files;
  return files;
}

std::u16string KeepUnsentReport(const std::u16string& subject, const std::u16string& body) {
  const std::string bytes = FormatUnsentReport(subject, body);
  const SClientDataPlace place = ReadClientDataPlace();
  const std::int64_t now = Time64();
  const std::uint32_t processId = CurrentProcessId();
  // A relative AppDataPath would put the report wherever the working folder happens to be.
  if (IsFullPath(place.appDataPath)) {
    std::u16string path = KeepReportIn(SystemReportFiles(), place.appDataPath, place.appName, now, processId, bytes);
    if (!path.empty()) return path;
  }
  const std::optional<std::u16string> own = PellorinLocalDataFolder();
  if (!own || !MakeFolders(*own)) return {};
  return KeepReportIn(SystemReportFiles(), *own, place.appName, now, processId, bytes);
}

void DiscardUnsentReport(const std::u16string& path) {
  if (!path.empty()) DeleteFileW(W(path));
}

}  // namespace pellorin
