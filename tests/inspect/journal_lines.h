// Journal lines as Purgelet writes them (docs/cleanup.md, "The journal"), for the history tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace pellorin {

// 2025-12-17 07:43:30 UTC; the records say the pass saw UTC+01:00.
inline constexpr std::int64_t kJournalNow = 1765957410;
inline constexpr std::int64_t kJournalDay = 86400;

inline std::string JournalRecord(std::int64_t time, const std::string& pass, const std::string& event,
                                 const std::string& rest = "") {
  return "{\"time\":" + std::to_string(time) + ",\"offset\":3600,\"pass\":\"" + pass + "\",\"event\":\"" + event +
         "\"" + (rest.empty() ? "" : "," + rest) + "}";
}

inline std::string PassRecord(std::int64_t time, const std::string& pass, const std::string& outcome) {
  return JournalRecord(time, pass, "pass",
                       "\"outcome\":\"" + outcome +
                           "\",\"thresholdBytes\":1610612736,\"freeBytes\":1000000,\"cleanTimeDays\":10,"
                           "\"lastCleanTime\":" + std::to_string(time - 12 * kJournalDay) +
                           ",\"daysSince\":12,\"tempDir\":\"D:\\\\Temp\",\"tempDirState\":\"set\"");
}

struct SJournalFile {
  std::string name;
  std::uint64_t size;
  std::string outcome;  // of its deletion call; empty: none made
  std::string error = "";  // DeleteFileW's error code; empty: none
};

// The lines of a pass that cleans `files` (in this order), up to its deletion calls; the end
// record is EndRecord's.
inline std::vector<std::string> CleaningPass(std::int64_t time, const std::string& pass,
                                             const std::vector<SJournalFile>& files) {
  std::uint64_t bytes = 0;
  std::string planned;
  for (const SJournalFile& f : files) {
    bytes += f.size;
    planned += std::string(planned.empty() ? "" : ",") + "{\"name\":\"" + f.name + "\",\"size\":" +
               std::to_string(f.size) + "}";
  }
  const std::string n = std::to_string(files.size());
  std::vector<std::string> lines = {
      PassRecord(time, pass, "ran"),
      JournalRecord(time, pass, "decision",
                    "\"taskList\":\"read\",\"taskListReason\":null,\"taskListError\":null,\"taskListTries\":1,"
                    "\"names\":3,\"fates\":{\"subfolder\":1,\"undated\":0,\"young\":2,\"keptByName\":3,"
                    "\"keptByTaskList\":0,\"keptAsJournal\":0,\"unreachable\":0,\"delete\":" + n +
                        "},\"deleteFiles\":" + n + ",\"deleteBytes\":" + std::to_string(bytes)),
      JournalRecord(time, pass, "planned", "\"first\":0,\"files\":[" + planned + "]")};
  for (std::size_t i = 0; i < files.size(); ++i) {
    const SJournalFile& f = files[i];
    if (f.outcome.empty()) continue;
    lines.push_back(JournalRecord(time + 1, pass, "deletion",
                                  "\"name\":\"" + f.name + "\",\"size\":" + std::to_string(f.size) +
                                      ",\"outcome\":\"" + f.outcome + "\"" +
                                      (f.error.empty() ? "" : ",\"error\":" + f.error)));
  }
  return lines;
}

inline std::string EndRecord(std::int64_t time, const std::string& pass, const std::string& deleted,
                             const std::string& scheduled, const std::string& left) {
  return JournalRecord(time, pass, "end",
                       "\"deleted\":" + deleted + ",\"scheduled\":" + scheduled + ",\"left\":" + left +
                           ",\"lastCleanTime\":" + std::to_string(time));
}

// Each line ends with a line feed, unless `cutLast` leaves the last one without.
inline void WriteJournal(const std::filesystem::path& path, const std::vector<std::string>& lines,
                         bool cutLast = false) {
  std::ofstream file(path, std::ios::binary);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    file << lines[i];
    if (!cutLast || i + 1 < lines.size()) file << '\n';
  }
}

}  // namespace pellorin
