// Where the dialog keeps the report while the support module has it: the client's data folder,
// which also holds its error log, or else the product's own local folder. Windows only.
#pragma once

#include <string>

#include "report/unsent_report_rules.h"

namespace pellorin {

// The client's data folder (AppDataPath, a REG_EXPAND_SZ one expanded) and its name (AppName)
// from the client's key, each empty when it cannot be read.
struct SClientDataPlace {
  std::u16string appDataPath;
  std::u16string appName;
};
SClientDataPlace ReadClientDataPlace();

// The system's file calls, for KeepReportIn: CreateFileW with CREATE_NEW, WriteFile and
// FlushFileBuffers; MoveFileExW without MOVEFILE_REPLACE_EXISTING; DeleteFileW.
IKeptReportFiles& SystemReportFiles();

// Writes subject and body to a new file (KeepReportIn, FormatUnsentReport) beside the client's
// error log, in AppDataPath. Where that cannot be had (no AppDataPath, one that is no full path,
// a folder that is not there or takes no file) the file goes to PellorinLocalDataFolder, which is
// made when missing. Quiet: the file's path, or empty when neither folder took it.
std::u16string KeepUnsentReport(const std::u16string& subject, const std::u16string& body);

// The report was handed over: its file goes (an empty path is none).
void DiscardUnsentReport(const std::u16string& path);

}  // namespace pellorin
