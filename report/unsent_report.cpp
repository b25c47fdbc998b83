#include "report/unsent_report.h"

#include "platform/append_file.h"
#include "platform/client_registry.h"
#include "platform/file_system.h"
#include "platform/process_id.h"
#include "platform/time64.h"
#include "platform/win/registry_key.h"
#include "report/report_rules.h"
#include "report/unsent_report_rules.h"

namespace pellorin {

SClientDataPlace ReadClientDataPlace() {
  // Reading is all it needs: a user who may not change the client's key still gets the place.
  const ScopedRegistryKey client = OpenRegistryKey(HKEY_CURRENT_USER, kClientKeyPath, KEY_READ);
  if (!client) return {};
  // Read as Purgelet reads it: a REG_EXPAND_SZ folder comes expanded.
  return {ReadRegistryText(client.get(), u"AppDataPath", kMaxPathChars).text,
          ReadRegistryText(client.get(), u"AppName", kAppNameBufferChars).text};
}

bool KeepUnsentReport(const std::u16string& subject, const std::u16string& body) {
  const SClientDataPlace place = ReadClientDataPlace();
  const std::u16string path = BuildUnsentReportPath(place.appDataPath, place.appName, Time64(), CurrentProcessId());
  if (path.empty()) return false;
  // The time and the process id make the name one no other run uses.
  CAppendFile file;
  return file.Open(path) && file.Append(FormatUnsentReport(subject, body));
}

}  // namespace pellorin
