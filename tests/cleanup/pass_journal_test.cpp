// The record a pass leaves: which lines, in which order, with what in them; and that the
// journal never changes what the pass deletes.
#include "cleanup/pass_journal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "cleanup/purgelet_pass.h"
#include "tests/cleanup/cleanup_fakes.h"
#include "tests/support/temp_folder.h"

namespace pellorin {

namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kNow = 1767225600;  // 2026-01-01 00:00:00 UTC
constexpr std::uint32_t kProcess = 4242;

SDirectoryEntry SizedFile(std::u16string name, std::int64_t age, std::uint64_t size) {
  SDirectoryEntry entry = CFakeDirectory::File(std::move(name), kNow - age);
  entry.size = size;
  return entry;
}

// Short of space, last cleaned 20 days ago: old.tmp goes, held.tmp is in use, gone.tmp is gone
// by the time it is deleted, Movie.avi.part is protected, young.tmp is young.
SFakeWorld DueWorld() {
  SFakeWorld world;
  world.clock.now = kNow;
  world.settings.values[u"TempDir"] = u"D:\\Temp";
  world.directory.folders[u"D:\\Temp\\*.*"] = {
      CFakeDirectory::Folder(u"."),           CFakeDirectory::Folder(u".."),
      SizedFile(u"old.tmp", 40 * kDay, 100),  SizedFile(u"held.tmp", 40 * kDay, 50),
      SizedFile(u"gone.tmp", 40 * kDay, 7),   SizedFile(u"Movie.avi.part", 40 * kDay, 1000),
      SizedFile(u"young.tmp", kDay, 3),       CFakeDirectory::Folder(u"sub"),
  };
  world.registry.qwords[u"LastCleanTime"] = static_cast<std::uint64_t>(kNow - 20 * kDay);
  world.names.names = {u"Movie"};
  world.remover.inUse = {u"D:\\Temp\\held.tmp"};
  world.remover.refusals[u"D:\\Temp\\gone.tmp"] = ERemoveFailure::NotFound;
  return world;
}

bool Has(const std::string& record, const std::string& part) { return record.find(part) != std::string::npos; }

std::string EventOf(const std::string& record) {
  const std::size_t at = record.find("\"event\":\"");
  if (at == std::string::npos) return "?";
  const std::size_t start = at + 9;
  return record.substr(start, record.find('"', start) - start);
}

std::vector<std::string> EventsOf(const CFakeJournal& journal) {
  std::vector<std::string> events;
  for (const std::string& r : journal.records) events.push_back(EventOf(r));
  return events;
}

TEST(PassJournal, EveryRunLeavesItsPassLineAndACleanupItsWholeStory) {
  using Events = std::vector<std::string>;
  const struct {
    const char* name;
    std::function<void(SFakeWorld&)> setUp;
    std::string outcome;
    Events events;
    SMachineLockState passLock = {};
    std::string lastKeys = "";  // how the pass line ends, where the pass read nothing
  } cases[] = {
      {"space not low", [](SFakeWorld& w) { w.disk.freeBytes = UINT64_MAX; }, "spaceNotLow", {"pass"}},
      {"no client key", [](SFakeWorld& w) { w.registry.keyExists = false; }, "noClientKey", {"pass"}},
      {"not due", [](SFakeWorld& w) { w.registry.qwords[u"LastCleanTime"] = kNow - kDay; }, "notDue", {"pass"}},
      {"no TempDir", [](SFakeWorld& w) { w.settings.values.erase(u"TempDir"); }, "noTempDir", {"pass", "end"}},
      {"ran", [](SFakeWorld&) {}, "ran",
       {"pass", "decision", "planned", "deletion", "deletion", "deletion", "end"}},
      // Another pass holds the lock: this one reads nothing, so says nothing of what it would read.
      {"another pass running", [](SFakeWorld&) {}, "anotherPassRunning", {"pass"}, {EMachineLock::HeldElsewhere, 0},
       "\"tempDirState\":null}"},
      // The system would not make the lock (its name is an event's): no other pass can be kept
      // out, so this one does nothing either, and says why, with the system's error.
      {"pass lock unavailable", [](SFakeWorld&) {}, "passLockUnavailable", {"pass"}, {EMachineLock::Unavailable, 6},
       "\"tempDirState\":null,\"lockError\":6}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SFakeWorld world = DueWorld();
    c.setUp(world);
    RunPurgeletPass(world.Env(), kProcess, c.passLock);
    if (c.passLock.state != EMachineLock::Held) {
      EXPECT_TRUE(world.remover.calls.empty());
      EXPECT_EQ(world.registry.opens, 0);
      EXPECT_EQ(world.registry.writes, 0);
      EXPECT_TRUE(world.settings.reads.empty());
      EXPECT_TRUE(Has(world.journal.records.at(0), "\"thresholdBytes\":null,\"freeBytes\":null,\"cleanTimeDays\":null,"
                                                   "\"lastCleanTime\":null,\"daysSince\":null,\"tempDir\":null," +
                                                       c.lastKeys))
          << world.journal.records.at(0);
    }
    EXPECT_EQ(EventsOf(world.journal), c.events);
    ASSERT_FALSE(world.journal.records.empty());
    EXPECT_TRUE(Has(world.journal.records[0], "\"outcome\":\"" + c.outcome + "\"")) << world.journal.records[0];
    // One id for the whole pass, and each record starts with its time.
    for (const std::string& r : world.journal.records) {
      EXPECT_TRUE(r.starts_with("{\"time\":")) << r;
      EXPECT_TRUE(Has(r, ",\"offset\":0,\"pass\":\"" + std::to_string(kNow) + "-4242\",")) << r;
      EXPECT_EQ(r.back(), '}') << r;
    }
  }
}

TEST(PassJournal, NamesWhatWasDoneWithEachFileAndTheTotals) {
  SFakeWorld world = DueWorld();
  RunPurgeletPass(world.Env(), kProcess);
  const auto decision = world.journal.Events("decision");
  ASSERT_EQ(decision.size(), 1u);
  EXPECT_TRUE(Has(decision[0], "\"taskList\":\"read\",\"taskListReason\":null,\"taskListError\":null,"
                               "\"taskListTries\":1,\"names\":1,"
                               "\"fates\":{\"subfolder\":1,\"undated\":0,\"young\":1,\"keptByName\":1,"
                               "\"keptByTaskList\":0,\"keptAsJournal\":0,\"unreachable\":0,\"delete\":3,\"invalidName\":0},"
                               "\"deleteFiles\":3,\"deleteBytes\":157}"))
      << decision[0];
  const auto planned = world.journal.Events("planned");
  ASSERT_EQ(planned.size(), 1u);
  EXPECT_TRUE(Has(planned[0], "\"first\":0,\"files\":[{\"name\":\"old.tmp\",\"size\":100},"
                              "{\"name\":\"held.tmp\",\"size\":50},{\"name\":\"gone.tmp\",\"size\":7}]}"))
      << planned[0];
  const auto deletions = world.journal.Events("deletion");
  ASSERT_EQ(deletions.size(), 3u);
  EXPECT_TRUE(Has(deletions[0], "\"event\":\"deletion\",\"name\":\"old.tmp\",\"size\":100,\"outcome\":\"deleted\"}"))
      << deletions[0];
  EXPECT_TRUE(Has(deletions[1], "\"outcome\":\"scheduled\",\"error\":32}")) << deletions[1];
  EXPECT_TRUE(Has(deletions[2], "\"outcome\":\"leftAlone\",\"error\":1003}")) << deletions[2];
  const auto end = world.journal.Events("end");
  ASSERT_EQ(end.size(), 1u);
  EXPECT_TRUE(Has(end[0], "\"deleted\":{\"files\":1,\"bytes\":100},\"scheduled\":{\"files\":1,\"bytes\":50},"
                          "\"left\":{\"files\":1,\"bytes\":7},\"lastCleanTime\":" + std::to_string(kNow) + "}"))
      << end[0];
}

// What the pass set out to do is on record before the first file goes; the deletion records
// wait for their block.
TEST(PassJournal, TheDecisionComesBeforeTheFirstDeletion) {
  class CWatchingRemover final : public IFileRemover {
   public:
    explicit CWatchingRemover(const CFakeJournal& journal) : journal_(journal) {}
    std::vector<std::vector<std::string>> seen;  // the events on record at each call
    SRemoveResult RemoveFileIf(const std::u16string&, const StillAsJudged&) override {
      seen.push_back(EventsOf(journal_));
      return {};
    }
    SRemoveResult RemoveFileAtRestart(const std::u16string&) override { return {}; }

   private:
    const CFakeJournal& journal_;
  };
  SFakeWorld world = DueWorld();
  CWatchingRemover remover(world.journal);
  SCleanupEnv env = world.Env();
  const SCleanupEnv watched{env.settings, env.registry, env.disk,  env.directory, remover,
                            env.names,    env.clock,    env.waiter, env.journal};
  RunPurgeletPass(watched, kProcess);
  ASSERT_EQ(remover.seen.size(), 3u);
  EXPECT_EQ(remover.seen[0], (std::vector<std::string>{"pass", "decision", "planned"}));
  EXPECT_EQ(remover.seen[2], remover.seen[0]);
  EXPECT_EQ(world.journal.blocks, (std::vector<std::size_t>{1, 2, 4})) << "pass; decision and planned; the rest";
}

TEST(PassJournal, AFailingJournalChangesNothingThePassDoes) {
  SFakeWorld quiet = DueWorld();
  SCleanupEnv env = quiet.Env();
  env.journal = nullptr;
  RunPurgeletPass(env, kProcess);

  SFakeWorld failing = DueWorld();
  failing.journal.throws = true;
  RunPurgeletPass(failing.Env(), kProcess);
  EXPECT_EQ(failing.remover.calls, quiet.remover.calls);
  EXPECT_EQ(failing.registry.qwords, quiet.registry.qwords);
  EXPECT_EQ(failing.registry.writes, 1);
}

// With TempDir naming the journal's folder, its files are old files like any other, but kept.
TEST(PassJournal, ItsOwnFilesAreKept) {
  SFakeWorld world = DueWorld();
  world.directory.folders[u"D:\\Temp\\*.*"].push_back(SizedFile(u"purgelet-journal.jsonl", 40 * kDay, 10));
  world.journal.own = {u"D:\\Temp\\purgelet-journal.jsonl"};
  RunPurgeletPass(world.Env(), kProcess);
  for (const std::u16string& call : world.remover.calls) EXPECT_EQ(call.find(u"journal"), std::u16string::npos);
  EXPECT_TRUE(Has(world.journal.Events("decision")[0], "\"keptAsJournal\":1,"));
}

// At most 256 files a record, and at most 64 KiB: long paths make smaller records.
TEST(PassJournal, PlannedRecordsAreBounded) {
  for (const std::size_t nameLength : {std::size_t{8}, std::size_t{240}}) {
    SCOPED_TRACE(nameLength);
    SFakeWorld world = DueWorld();
    world.remover.inUse.clear();
    world.remover.refusals.clear();
    auto& entries = world.directory.folders[u"D:\\Temp\\*.*"];
    for (int i = 0; i < 600; ++i) {
      const std::string digits = std::to_string(1000 + i);
      entries.push_back(SizedFile(std::u16string(nameLength, u'x') + std::u16string(digits.begin(), digits.end()),
                                  40 * kDay, 1));
    }
    RunPurgeletPass(world.Env(), kProcess);
    std::vector<std::size_t> perRecord;
    std::size_t files = 0;
    for (const std::string& p : world.journal.Events("planned")) {
      EXPECT_LE(p.size(), kPlannedRecordBytes);
      EXPECT_TRUE(Has(p, "\"first\":" + std::to_string(files) + ",")) << p.substr(0, 200);
      std::size_t count = 0;
      for (std::size_t at = p.find("{\"name\""); at != std::string::npos; at = p.find("{\"name\"", at + 1)) ++count;
      perRecord.push_back(count);
      files += count;
    }
    EXPECT_EQ(files, 603u);
    ASSERT_FALSE(perRecord.empty());
    if (nameLength == 8) {
      EXPECT_EQ(perRecord, (std::vector<std::size_t>{256, 256, 91}));
    } else {
      EXPECT_LT(perRecord[0], kPlannedFilesPerRecord);
      // Full ones: one more file of the same length would have passed the bound.
      const std::size_t item = std::string("{\"name\":\"\",\"size\":1}").size() + nameLength + 4;
      const auto planned = world.journal.Events("planned");
      for (std::size_t r = 0; r + 1 < planned.size(); ++r) EXPECT_GT(planned[r].size() + 1 + item, kPlannedRecordBytes) << r;
    }
  }
}

// A pass of more files than the journal keeps lists the first ones, records the first deletion
// calls, and counts the rest, each kind within its bound.
TEST(PassJournal, PerFileRecordsStopAtTheirBoundsAndCountTheRest) {
  SFakeWorld world = DueWorld();
  world.remover.inUse.clear();
  world.remover.refusals.clear();
  auto& entries = world.directory.folders[u"D:\\Temp\\*.*"];
  constexpr std::size_t kFiles = 20000;
  for (std::size_t i = 0; i < kFiles; ++i) {
    const std::string digits = std::to_string(100000 + i);
    entries.push_back(SizedFile(u"a-long-name-of-a-download-" + std::u16string(digits.begin(), digits.end()) + u".part",
                                40 * kDay, 1));
  }
  RunPurgeletPass(world.Env(), kProcess);
  const std::size_t toDelete = kFiles + 3;  // and old.tmp, held.tmp, gone.tmp

  std::size_t plannedBytes = 0, listed = 0;
  for (const std::string& p : world.journal.Events("planned")) {
    plannedBytes += p.size() + 1;
    for (std::size_t at = p.find("{\"name\""); at != std::string::npos; at = p.find("{\"name\"", at + 1)) ++listed;
  }
  EXPECT_LE(plannedBytes, kPlannedBytesPerPass);
  EXPECT_GT(plannedBytes, kPlannedBytesPerPass - kPlannedRecordBytes);
  EXPECT_TRUE(Has(world.journal.Events("decision")[0], "\"unlisted\":" + std::to_string(toDelete - listed) + "}"));

  const auto deletions = world.journal.Events("deletion");
  std::size_t deletionBytes = 0;
  for (const std::string& d : deletions) deletionBytes += d.size() + 1;
  EXPECT_LE(deletionBytes, kDeletionBytesPerPass);
  EXPECT_GT(deletionBytes, kDeletionBytesPerPass - 200);
  const auto unrecorded = world.journal.Events("unrecorded");
  ASSERT_EQ(unrecorded.size(), 1u);
  EXPECT_TRUE(Has(unrecorded[0], "\"from\":" + std::to_string(deletions.size()) + "}")) << unrecorded[0];
  const std::string end = world.journal.Events("end")[0];
  EXPECT_TRUE(Has(end, "\"unrecorded\":" + std::to_string(toDelete - deletions.size()) + "}")) << end;
  EXPECT_TRUE(Has(end, "\"deleted\":{\"files\":" + std::to_string(toDelete) + ",")) << end;
}

// Every append after the head carries the head written before it, for a new file to start
// with: the decision's append the pass line, the later ones the pass line and the decision.
TEST(PassJournal, EveryRecordAfterTheHeadCarriesIt) {
  SFakeWorld world = DueWorld();
  RunPurgeletPass(world.Env(), kProcess);
  const std::vector<std::string>& records = world.journal.records;
  ASSERT_EQ(EventsOf(world.journal), (std::vector<std::string>{"pass", "decision", "planned", "deletion", "deletion",
                                                               "deletion", "end"}));
  EXPECT_EQ(world.journal.heads[0], "");
  EXPECT_EQ(world.journal.heads[1], records[0] + "\n");
  EXPECT_EQ(world.journal.heads[2], records[0] + "\n");
  for (std::size_t i = 3; i < records.size(); ++i) EXPECT_EQ(world.journal.heads[i], records[0] + "\n" + records[1] + "\n");
}

// The deletion records go a block at a time: when a block holds its count or its bytes, or a
// record comes its time after the block's first; the end goes with what is left.
TEST(PassJournal, DeletionRecordsGoInBlocksWhenDue) {
  const struct {
    const char* name;
    SBlockBounds bounds;
    std::int64_t millisecondsPerCall;  // the steady clock moves on at each deletion call
    std::vector<std::size_t> blocks;    // records per append after the pass line and the decision's
  } cases[] = {
      {"none due: the end takes them all", {256, 65536, 100}, 0, {8}},
      {"the count", {3, 65536, 100}, 0, {3, 3, 2}},
      {"the bytes: two records (about 120 bytes each)", {256, 200, 100}, 0, {2, 2, 2, 2}},
      {"the time", {256, 65536, 100}, 40, {4, 4}},
      {"each record due", {1, 65536, 100}, 0, {1, 1, 1, 1, 1, 1, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SFakeWorld world = DueWorld();
    auto& entries = world.directory.folders[u"D:\\Temp\\*.*"];
    entries.clear();
    for (char16_t n = u'a'; n < u'a' + 7; ++n) entries.push_back(SizedFile(std::u16string(1, n) + u".tmp", 40 * kDay, 1));
    world.remover.onDelete = [&] { world.clock.steady += c.millisecondsPerCall; };
    {
      CPassRecorder recorder(&world.journal, world.clock, kProcess, c.bounds);
      SCleanupPlan plan = PlanCleanup(world.Env(), EPlanScope::Pass);
      recorder.Pass(plan);
      RunCleanupIfDue(world.Env(), plan, &recorder);
    }
    ASSERT_GE(world.journal.blocks.size(), 2u);
    EXPECT_EQ(std::vector<std::size_t>(world.journal.blocks.begin() + 2, world.journal.blocks.end()), c.blocks);
    EXPECT_EQ(world.journal.Events("deletion").size(), 7u);
    EXPECT_EQ(EventsOf(world.journal).back(), "end");
  }
}

// However the pass ends, what it gathered goes when its recorder does.
TEST(PassJournal, APassEndingEarlyWritesWhatItGathered) {
  SFakeWorld world = DueWorld();
  {
    CPassRecorder recorder(&world.journal, world.clock, kProcess);
    SCleanupPlan plan = PlanCleanup(world.Env(), EPlanScope::Pass);
    recorder.Pass(plan);
    recorder.Decision(plan);
    SDeletionResult deleted;
    deleted.outcome = EDeletionOutcome::Deleted;
    recorder.Deletion(plan, 0, deleted);
    EXPECT_EQ(world.journal.Events("deletion").size(), 0u);
  }
  EXPECT_EQ(EventsOf(world.journal), (std::vector<std::string>{"pass", "decision", "planned", "deletion"}));
}

TEST(PassJournal, TheJournalFileInItsFolder) {
  const CTempFolder dir;
  const std::u16string folder = (dir.path() / "Trumvale" / "Pellorin").u16string();
  const std::unique_ptr<IPassJournal> journal = OpenPassJournal(folder);
  journal->Append("{\"a\":1}\n", "");
  journal->Append("{\"b\":2}\n{\"c\":3}\n", "{\"head\":0}\n");
  const std::filesystem::path file = dir.path() / "Trumvale" / "Pellorin" / "purgelet-journal.jsonl";
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            "{\"a\":1}\n{\"b\":2}\n{\"c\":3}\n");
  EXPECT_FALSE(OpenPassJournal(std::nullopt)->IsJournalFile(file.u16string()));
}

// The files a pass keeps as the journal's own: both of them, however their path is written,
// and nothing else of their names.
TEST(PassJournal, ItsOwnFilesAreBothFilesAndNoOthers) {
  const CTempFolder dir;
  const std::filesystem::path folder = dir.path() / "Trumvale" / "Pellorin";
  std::filesystem::create_directories(folder);
  for (const char* name : {"purgelet-journal.jsonl", "purgelet-journal.1.jsonl", "purgelet-journal.2.jsonl"}) {
    std::ofstream(folder / name) << "{}\n";
  }
  std::ofstream(dir.path() / "purgelet-journal.jsonl") << "another";
  std::ofstream(dir.path() / "purgelet-journal.1.jsonl") << "another";
  const std::unique_ptr<IPassJournal> journal = OpenPassJournal(folder.u16string());
  const std::u16string base = dir.path().u16string();
  const std::pair<std::u16string, bool> cases[] = {
      {(folder / "purgelet-journal.jsonl").u16string(), true},
      {(folder / "purgelet-journal.1.jsonl").u16string(), true},
      {base + u"/Trumvale//Pellorin/purgelet-journal.jsonl", true},
      {base + u"/Trumvale//Pellorin/purgelet-journal.1.jsonl", true},
      {(folder / "purgelet-journal.2.jsonl").u16string(), false},     // not one of its names
      {(dir.path() / "purgelet-journal.jsonl").u16string(), false},    // its name, another folder
      {(dir.path() / "purgelet-journal.1.jsonl").u16string(), false},
  };
  for (const auto& [path, own] : cases) {
    EXPECT_EQ(journal->IsJournalFile(path), own) << std::string(path.begin(), path.end());
  }
}

// The deletion reaches a long path through its literal form; the journal is asked by that same
// form, which names it whatever the listed path's length.
TEST(PassJournal, ItsOwnFilesAreAskedForByThePathTheDeletionWouldGet) {
  SFakeWorld world = DueWorld();
  const std::u16string longDir = u"D:\\" + std::u16string(250, u't');
  world.settings.values[u"TempDir"] = longDir;
  world.directory.folders[longDir + u"\\*.*"] = {SizedFile(u"purgelet-journal.jsonl", 40 * kDay, 10)};
  world.journal.own = {u"\\\\?\\" + longDir + u"\\purgelet-journal.jsonl"};
  RunPurgeletPass(world.Env(), kProcess);
  EXPECT_TRUE(world.remover.calls.empty());
  EXPECT_TRUE(Has(world.journal.Events("decision").at(0), "\"keptAsJournal\":1,"));
}

}  // namespace

}  // namespace pellorin
