// Whole passes against the fakes, one row per scenario. Every row also holds the pass to its
// decision: the preview made beforehand, and the plan the pass itself made, name exactly the
// deletions the pass then asked for.
#include "cleanup/purgelet_pass.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "tests/cleanup/cleanup_fakes.h"

namespace pellorin {

namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kNow = 1767225600;  // 2026-01-01 00:00:00 UTC
// This is 1.5 GiB, the threshold in force in these worlds. Free space equal to it is enough, so a
// pass cleans only below it.
constexpr std::uint64_t kDefaultThreshold = 1610612736ull;

using Paths = std::vector<std::u16string>;

// Short of space, last cleaned 20 days ago, an old file, an old file a task protects, a young
// file and a subfolder.
SFakeWorld DueWorld() {
  SFakeWorld world;
  world.clock.now = kNow;
  // The stamp is checked against the first read, kNow, and the listing judges ages by kNow + 7, so
  // a step that used the wrong read gives a different result.
  world.clock.step = 7;  // every later read of the clock is later
  world.disk.freeBytes = 0;
  world.settings.values[u"TempDir"] = u"D:\\Temp";
  // The key is the whole search pattern, the folder and then "\*.*", and has to match the text the
  // pass builds. The order of the entries is the order in which deletions are expected.
  world.directory.folders[u"D:\\Temp\\*.*"] = {
      CFakeDirectory::Folder(u"."),
      CFakeDirectory::Folder(u".."),
      CFakeDirectory::File(u"old.tmp", kNow - 40 * kDay),
      CFakeDirectory::File(u"Movie.avi.part", kNow - 40 * kDay),
      CFakeDirectory::File(u"young.tmp", kNow - 2 * kDay),
      CFakeDirectory::Folder(u"sub"),
  };
  world.registry.qwords[u"LastCleanTime"] = static_cast<std::uint64_t>(kNow - 20 * kDay);
  // Occurs in Movie.avi.part, which is as old as old.tmp; so old.tmp is the one file that is both
  // old enough and unprotected.
  world.names.names = {u"Movie"};
  return world;
}

// The age is in seconds before kNow. Files go to the end of the pattern's listing, so in D:\Temp
// their calls come after the one for old.tmp; a pattern not yet present gets a listing of its own.
void AddFiles(SFakeWorld& world, const std::u16string& pattern, std::initializer_list<std::pair<const char16_t*, std::int64_t>> files) {
  for (const auto& [name, age] : files) world.directory.folders[pattern].push_back(CFakeDirectory::File(name, kNow - age));
}

// The defaults describe a pass that is due and reads everything, so a row names just what differs.
// Designated initializers must follow the order of the members here.
struct SPassCase {
  const char* name;
  std::function<void(SFakeWorld&)> setUp = [](SFakeWorld&) {};
  Paths calls = {};          // the remover's calls, "delete:" and "schedule:", in order
  bool stamped = true;       // LastCleanTime written, with the first "now" of the pass
  bool folderAsked = true;   // the pass asked for the temporary folder's listing
  bool taskListRead = true;  // the pass asked for the task list
};

// Has to stand above kCases, which copies it while the globals are initialised in order of
// definition.
const std::u16string kOld = u"delete:D:\\Temp\\old.tmp";

// The expected flags show how far a pass gets. Without low space, a client key or a due date it
// stops before the stamp. Without a usable TempDir it stamps but lists nothing; with a missing
// folder it asks for the listing but not for the task list. A task list that cannot be relied on
// stops just the deletions, and the stamp is still written.
const SPassCase kCases[] = {
    {.name = "due: the old unprotected file goes", .calls = {kOld}},
    {.name = "space exactly at the threshold",
     .setUp = [](SFakeWorld& w) { w.disk.freeBytes = kDefaultThreshold; },
     .stamped = false, .folderAsked = false, .taskListRead = false},
    {.name = "free space unknown", .setUp = [](SFakeWorld& w) { w.disk.works = false; },
     .stamped = false, .folderAsked = false, .taskListRead = false},
    {.name = "one second short of ten days",
     .setUp = [](SFakeWorld& w) { w.registry.qwords[u"LastCleanTime"] = kNow - 10 * kDay + 1; },
     .stamped = false, .folderAsked = false, .taskListRead = false},
    {.name = "exactly ten days",
     .setUp = [](SFakeWorld& w) { w.registry.qwords[u"LastCleanTime"] = kNow - 10 * kDay; }, .calls = {kOld}},
    {.name = "never cleaned", .setUp = [](SFakeWorld& w) { w.registry.qwords.clear(); }, .calls = {kOld}},
    {.name = "clock set back",
     .setUp = [](SFakeWorld& w) { w.registry.qwords[u"LastCleanTime"] = kNow + 5 * kDay; },
     .stamped = false, .folderAsked = false, .taskListRead = false},
    {.name = "CleanTime 3 counts as 10: a nine-day-old file stays",
     .setUp = [](SFakeWorld& w) {
       // The file separates the two readings: at nine days it would go under a limit of 3 and
       // stays under one of 10.
       w.settings.values[u"CleanTime"] = u"3";
       AddFiles(w, u"D:\\Temp\\*.*", {{u"nine.tmp", 9 * kDay}});
     },
     .calls = {kOld}},
    {.name = "no client key", .setUp = [](SFakeWorld& w) { w.registry.keyExists = false; },
     .stamped = false, .folderAsked = false, .taskListRead = false},
    {.name = "no TempDir", .setUp = [](SFakeWorld& w) { w.settings.values.erase(u"TempDir"); },
     .folderAsked = false, .taskListRead = false},
    {.name = "TempDir missing", .setUp = [](SFakeWorld& w) { w.settings.values[u"TempDir"] = u"D:\\Missing"; },
     .taskListRead = false},
    {.name = "a file in use is scheduled", .setUp = [](SFakeWorld& w) { w.remover.inUse = {u"D:\\Temp\\old.tmp"}; },
     .calls = {kOld, u"schedule:D:\\Temp\\old.tmp"}},
    {.name = "a read-only file is scheduled",
     .setUp = [](SFakeWorld& w) { w.remover.refusals[u"D:\\Temp\\old.tmp"] = ERemoveFailure::Denied; },
     .calls = {kOld, u"schedule:D:\\Temp\\old.tmp"}},
    // The system would record a missing path too, and delete whatever takes its name later.
    {.name = "a file gone since the listing is not scheduled",
     .setUp = [](SFakeWorld& w) { w.remover.refusals[u"D:\\Temp\\old.tmp"] = ERemoveFailure::NotFound; },
     .calls = {kOld}},
    {.name = "a folder in a file's place is not scheduled",
     .setUp = [](SFakeWorld& w) { w.remover.refusals[u"D:\\Temp\\old.tmp"] = ERemoveFailure::NotAFile; },
     .calls = {kOld}},
    {.name = "any other refusal is not scheduled",
     .setUp = [](SFakeWorld& w) { w.remover.refusals[u"D:\\Temp\\old.tmp"] = ERemoveFailure::Other; },
     .calls = {kOld}},
    {.name = "no task list protects nothing",
     .setUp = [](SFakeWorld& w) { w.names.state = ETaskListState::Absent; },
     .calls = {kOld, u"delete:D:\\Temp\\Movie.avi.part"}},
    {.name = "a task list held open keeps everything",
     .setUp = [](SFakeWorld& w) { w.names.busyTries = 1000; }},
    {.name = "a task list free again after two tries",
     .setUp = [](SFakeWorld& w) { w.names.busyTries = 2; }, .calls = {kOld}},
    {.name = "a damaged task list keeps everything",
     .setUp = [](SFakeWorld& w) { w.names.state = ETaskListState::Damaged; }},
    {.name = "a link that names no file keeps everything",
     .setUp = [](SFakeWorld& w) { w.names.names = {u"Movie", u""}; }},
    {.name = "trailing dot and space: the literal path, young neighbours untouched",
     .setUp = [](SFakeWorld& w) {
       AddFiles(w, u"D:\\Temp\\*.*",
                {{u"victim.", 40 * kDay}, {u"victim", kDay}, {u"victim2 ", 40 * kDay}, {u"victim2", kDay}});
     },
     .calls = {kOld, u"delete:\\\\?\\D:\\Temp\\victim.", u"delete:\\\\?\\D:\\Temp\\victim2 "}},
    {.name = "a literal path is scheduled as it is",
     .setUp = [](SFakeWorld& w) {
       AddFiles(w, u"D:\\Temp\\*.*", {{u"held.", 40 * kDay}});
       // The fake is told of the file under its literal path. Scheduling has to keep that form, or
       // the system would be asked to delete "held" later.
       w.remover.inUse = {u"\\\\?\\D:\\Temp\\held."};
     },
     .calls = {kOld, u"delete:\\\\?\\D:\\Temp\\held.", u"schedule:\\\\?\\D:\\Temp\\held."}},
    {.name = "a path of 260 characters",
     .setUp = [](SFakeWorld& w) {
       // "D:\Temp\" has 8 characters, and 252 more make 260. MAX_PATH is 260 with the closing NUL,
       // so 259 is the longest ordinary path and this one needs the literal form.
       w.directory.folders[u"D:\\Temp\\*.*"].push_back(CFakeDirectory::File(std::u16string(252, u'n'), kNow - 40 * kDay));
     },
     .calls = {kOld, u"delete:\\\\?\\D:\\Temp\\" + std::u16string(252, u'n')}},
    {.name = "a folder ending in a backslash: doubled when listed, single in the literal form",
     .setUp = [](SFakeWorld& w) {
       w.settings.values[u"TempDir"] = u"D:\\Temp\\";
       AddFiles(w, u"D:\\Temp\\\\*.*", {{u"old.tmp", 40 * kDay}, {u"victim.", 40 * kDay}});
     },
     .calls = {u"delete:D:\\Temp\\\\old.tmp", u"delete:\\\\?\\D:\\Temp\\victim."}},
    {.name = "a share",
     .setUp = [](SFakeWorld& w) {
       w.settings.values[u"TempDir"] = u"\\\\srv\\share\\T";
       // The literal form of a share is not the prefix put before the path: the two leading
       // backslashes give way to \\?\UNC\.
       AddFiles(w, u"\\\\srv\\share\\T\\*.*", {{u"a.tmp", 40 * kDay}, {u"victim ", 40 * kDay}});
     },
     .calls = {u"delete:\\\\srv\\share\\T\\a.tmp", u"delete:\\\\?\\UNC\\srv\\share\\T\\victim "}},
    {.name = "device names: the literal path reaches the file, not the device",
     .setUp = [](SFakeWorld& w) {
       // Windows takes these names for devices in an ordinary path, even with an extension, so
       // each one needs the literal form although none ends in a dot or space.
       AddFiles(w, u"D:\\Temp\\*.*", {{u"CON", 40 * kDay}, {u"nul.txt", 40 * kDay}, {u"com1.log", 40 * kDay}});
     },
     .calls = {kOld, u"delete:\\\\?\\D:\\Temp\\CON", u"delete:\\\\?\\D:\\Temp\\nul.txt",
               u"delete:\\\\?\\D:\\Temp\\com1.log"}},
    {.name = "a device path written with slashes has no literal form",
     .setUp = [](SFakeWorld& w) {
       w.settings.values[u"TempDir"] = u"//?/D:/Temp";
       // The plain name goes by its ordinary path. The other two would need a literal form, and as
       // this folder has none, they are left where they are.
       AddFiles(w, u"//?/D:/Temp\\*.*", {{u"a.tmp", 40 * kDay}, {u"victim.", 40 * kDay}, {u"aux", 40 * kDay}});
     },
     .calls = {u"delete://?/D:/Temp\\a.tmp"}},
    // The profile functions cut a longer text to what the buffer holds: it may name another folder.
    {.name = "a TempDir that fills the buffer is no folder",
     .setUp = [](SFakeWorld& w) {
       // Three characters and capacity - 4 make capacity - 1, which with the closing NUL fills the
       // buffer.
       const std::u16string cut = u"D:\\" + std::u16string(kSettingsTextCapacity - 4, u't');
       w.settings.values[u"TempDir"] = cut + u"-sibling";
       // An old file waits in the folder with the cut name, so a pass that took the cut text for a
       // folder would be seen listing and deleting there.
       AddFiles(w, cut + u"\\*.*", {{u"a.tmp", 40 * kDay}});
     },
     .folderAsked = false, .taskListRead = false},
    // A quoted text one too long comes back one short of filling it.
    {.name = "a TempDir one short of filling the buffer may be cut too",
     .setUp = [](SFakeWorld& w) {
       // This text has capacity - 2 characters and is whole, but at that length a whole text and a
       // cut one look alike, so it is refused as well.
       const std::u16string cut = u"D:\\" + std::u16string(kSettingsTextCapacity - 5, u't');
       w.settings.values[u"TempDir"] = cut;
       AddFiles(w, cut + u"\\*.*", {{u"a.tmp", 40 * kDay}});
     },
     .folderAsked = false, .taskListRead = false},
    {.name = "a TempDir of 259 characters is read whole and listed",
     .setUp = [](SFakeWorld& w) {
       // 3 + 256 gives the 259 characters. With "\a.tmp" the path comes to 265, past the ordinary
       // limit, hence the literal form in the expected call.
       const std::u16string dir = u"D:\\" + std::u16string(256, u't');
       w.settings.values[u"TempDir"] = dir;
       AddFiles(w, dir + u"\\*.*", {{u"a.tmp", 40 * kDay}});
     },
     .calls = {u"delete:\\\\?\\D:\\" + std::u16string(256, u't') + u"\\a.tmp"}},
    {.name = "no settings file located: defaults, nothing listed",
     .setUp = [](SFakeWorld& w) { w.settings.located = false; },
     .folderAsked = false, .taskListRead = false},
    // Wine lists a host name holding a backslash as it is; joined to the folder it would reach
    // a file beside the folder, inside a subfolder, or the running program.
    {.name = "names holding a separator reach no file",
     .setUp = [](SFakeWorld& w) {
       // Joined to D:\Temp, the third name comes out as D:\app\Purgelet.exe. These files are old
       // and no task protects them, so the separator in the name is all that keeps them.
       AddFiles(w, u"D:\\Temp\\*.*",
                {{u"..\\outside.txt", 40 * kDay}, {u"x\\y", 40 * kDay}, {u"sub\\..\\..\\app\\Purgelet.exe", 40 * kDay}});
       // Marked as in use so that a wrong attempt on it would also leave a "schedule:" call, not
       // just a "delete:" one.
       w.remover.inUse = {u"D:\\Temp\\sub\\..\\..\\app\\Purgelet.exe"};
     },
     .calls = {kOld}},
    {.name = "a relative folder leaves a name ending in a dot alone",
     .setUp = [](SFakeWorld& w) {
       w.settings.values[u"TempDir"] = u"Temp";
       AddFiles(w, u"Temp\\*.*", {{u"a.tmp", 40 * kDay}, {u"victim.", 40 * kDay}});
     },
     .calls = {u"delete:Temp\\a.tmp"}},
};

// Puts a plan's paths into the form in which the remover notes its calls, so the two lists can be
// compared whole, order included.
Paths DeleteCalls(const Paths& paths) {
  Paths calls;
  for (const std::u16string& path : paths) calls.push_back(u"delete:" + path);
  return calls;
}

// The "schedule:" calls are dropped because the plan names files to delete and cannot know which
// of them will turn out to be in use.
Paths DeleteCallsOf(const CFakeRemover& remover) {
  Paths calls;
  for (const std::u16string& call : remover.calls) {
    if (call.starts_with(u"delete:")) calls.push_back(call);
  }
  return calls;
}

TEST(PurgeletPass, ScenariosAndTheirDecisions) {
  for (const SPassCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // The preview gets a world of its own: the clock moves on with each read and the fakes count
    // their calls, so a shared world would change what the pass sees and what is checked below.
    SFakeWorld previewWorld = DueWorld();
    c.setUp(previewWorld);
    const SCleanupPlan preview = PlanCleanup(previewWorld.Env(), EPlanScope::Preview);
    // A preview decides but does not act, so no remover call and no registry write may follow from
    // it, even when the cleanup would run.
    EXPECT_TRUE(previewWorld.remover.calls.empty());
    EXPECT_EQ(previewWorld.registry.writes, 0);

    SFakeWorld world = DueWorld();
    c.setUp(world);
    SCleanupPlan plan = PlanCleanup(world.Env(), EPlanScope::Pass);
    RunCleanupIfDue(world.Env(), plan);

    EXPECT_EQ(world.remover.calls, c.calls);
    // The decision names exactly what the action deleted, and so does a preview of it.
    EXPECT_EQ(DeleteCallsOf(world.remover), plan.cleanupRuns ? DeleteCalls(plan.deleteOrder) : Paths{});
    EXPECT_EQ(preview.cleanupRuns, plan.cleanupRuns);
    // The order is compared only when the cleanup runs; for a pass that stops earlier, the two
    // plans are free to differ in it.
    if (preview.cleanupRuns) {
      EXPECT_EQ(preview.deleteOrder, plan.deleteOrder);
    }

    // The count is exact, so a second write of the stamp in one pass would fail here as well.
    EXPECT_EQ(world.registry.writes, c.stamped ? 1 : 0);
    if (c.stamped) {
      EXPECT_EQ(world.registry.qwords[u"LastCleanTime"], static_cast<std::uint64_t>(kNow));
    }
    EXPECT_EQ(!world.directory.patterns.empty(), c.folderAsked);
    EXPECT_EQ(world.names.calls > 0, c.taskListRead);
  }
}

// Between the listing and the deletion the file at a path can be written again, or replaced
// by a new one (the same download begun again): what the deletion finds there is judged again,
// by the listing's own rule and time, and only the file judged goes.
TEST(PurgeletPass, TheFileDeletedIsTheFileJudged) {
  const std::u16string old = u"D:\\Temp\\old.tmp";
  struct SCase {
    const char* name;
    // What the deletion finds at the path, as opposed to what the listing said of it.
    SFileStamp found;
    bool held;
    EDeletionOutcome outcome;
  };
  // The listing's "now" is kNow + 7. A file written at kNow + 7 - 10 days is 864000 seconds old by
  // it and goes; by the first read it would be 863993 and stay. One written a second later is
  // 863999 seconds old and stays; by a still later read, kNow + 14, it would be 864006 and go.
  const SCase cases[] = {
      {"still as listed", CFakeRemover::FileWrittenAt(kNow - 40 * kDay), false, EDeletionOutcome::Deleted},
      // The listing read its clock once, before the pass's later reads: its "now" decides.
      {"exactly ten days old at the listing", CFakeRemover::FileWrittenAt(kNow + 7 - 10 * kDay), false,
       EDeletionOutcome::Deleted},
      {"one second younger", CFakeRemover::FileWrittenAt(kNow + 8 - 10 * kDay), false, EDeletionOutcome::Changed},
      {"written again", CFakeRemover::FileWrittenAt(kNow), false, EDeletionOutcome::Changed},
      {"a folder now", {0x10, true, CFakeClock::CalendarOf(0)}, false, EDeletionOutcome::Changed},
      {"a time nobody can convert", {0x20, false, {}}, false, EDeletionOutcome::Changed},
      {"held, and written again", CFakeRemover::FileWrittenAt(kNow), true, EDeletionOutcome::Changed},
      {"held, still as listed", CFakeRemover::FileWrittenAt(kNow - 40 * kDay), true, EDeletionOutcome::Scheduled},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    SFakeWorld world = DueWorld();
    // The listing still gives old.tmp an age of 40 days, so the file is in the plan in every case;
    // the difference first shows at the deletion.
    world.remover.found[old] = c.found;
    if (c.held) world.remover.inUse = {old};
    RunPurgeletPass(world.Env());
    const Paths scheduled = {u"delete:" + old, u"schedule:" + old};
    // A held file that has changed gets no "schedule:" call: scheduling it would let the system
    // delete the new file later.
    EXPECT_EQ(world.remover.calls, c.outcome == EDeletionOutcome::Scheduled ? scheduled : Paths{u"delete:" + old});
    const std::vector<std::string> deletions = world.journal.Events("deletion");
    // Stops the test on any other count, because the checks below read the first element.
    ASSERT_EQ(deletions.size(), 1u);
    // The closing quote is part of the text searched for, so an outcome that merely begins with
    // the expected name does not pass.
    EXPECT_NE(deletions[0].find(std::string("\"outcome\":\"") + DeletionOutcomeName(c.outcome) + "\""),
              std::string::npos)
        << deletions[0];
    // The stamp marks that the cleanup ran, not that a file went, so it is written for the changed
    // files too.
    EXPECT_EQ(world.registry.writes, 1);
  }
}

// Free space is looked at before anything else that decides: with enough of it the pass must not
// even open the key or ask for CleanTime.
TEST(PurgeletPass, SpaceNotLowTouchesNeitherCleanTimeNorRegistry) {
  SFakeWorld world = DueWorld();
  world.disk.freeBytes = kDefaultThreshold;
  RunPurgeletPass(world.Env());
  EXPECT_EQ(world.registry.opens, 0);
  EXPECT_FALSE(world.settings.WasRead(u"CleanTime"));
  EXPECT_TRUE(world.remover.calls.empty());
}

// One opening and one read must be enough to find that a single day has passed; nothing may be
// written, or the ten days would start anew.
TEST(PurgeletPass, NotDueReadsTheKeyOnce) {
  SFakeWorld world = DueWorld();
  world.registry.qwords[u"LastCleanTime"] = static_cast<std::uint64_t>(kNow - kDay);
  RunPurgeletPass(world.Env());
  EXPECT_EQ(world.registry.opens, 1);
  EXPECT_EQ(world.registry.reads, 1);
  EXPECT_EQ(world.registry.writes, 0);
}

TEST(PurgeletPass, HeldTaskListIsTriedAFewTimesWithinTwoSeconds) {
  SFakeWorld world = DueWorld();
  // Far more than kTaskListTries, so the list stays held through the last try.
  world.names.busyTries = 1000;
  RunPurgeletPass(world.Env());
  EXPECT_EQ(world.names.calls, kTaskListTries);
  int waited = 0;
  for (int ms : world.waiter.waits) waited += ms;
  // The waits lie between the tries, so there is one fewer of them, and no time is lost after the
  // last.
  EXPECT_EQ(world.waiter.waits.size(), static_cast<std::size_t>(kTaskListTries - 1));
  EXPECT_LT(waited, 2000);
  EXPECT_TRUE(world.remover.calls.empty());
  // The stamp is written though nothing was deleted, so a pass on the next day is not due.
  EXPECT_EQ(world.registry.writes, 1);
}

}  // namespace

}  // namespace pellorin
