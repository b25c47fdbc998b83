// Where the dialog keeps what it could not hand over: the client's data folder, which also
// holds its error log. Windows only.
#pragma once

#include <string>

namespace pellorin {

// The client's data folder (AppDataPath, a REG_EXPAND_SZ one expanded) and its name (AppName)
// from the client's key, each empty when it cannot be read.
struct SClientDataPlace {
  std::u16string appDataPath;
  std::u16string appName;
};
SClientDataPlace ReadClientDataPlace();

// Writes subject and body to a new file beside the client's error log
// (BuildUnsentReportPath, FormatUnsentReport). Quiet: false when there is no data folder or
// the file cannot be written.
bool KeepUnsentReport(const std::u16string& subject, const std::u16string& body);

}  // namespace pellorin
