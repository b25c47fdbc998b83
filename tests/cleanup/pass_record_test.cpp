// The journal's records, one table each: every field once, as it is written and read back.
#include "cleanup/pass_record.h"

#include <gtest/gtest.h>

#include "tests/support/json_rows.h"

namespace pellorin {

namespace {

// A name that no JSON string can carry: a lone high surrogate.
const std::u16string kLoneSurrogate = std::u16string(u"a") + char16_t(0xD800) + u".tmp";
const std::string kLoneSurrogateJson = R"({"text":"a\ufffd.tmp","utf16":"0061d800002e0074006d0070"})";

// A row is the field's key, a setter that changes that field alone, and the JSON expected for its
// value. The negative time holds the field to a signed type.
TEST(PassRecord, Head) {
  CheckFieldRows<SRecordHead>({
      {"time", [](SRecordHead& r) { r.time = -1767225600; }, "-1767225600"},
      {"offset", [](SRecordHead& r) { r.offset = 28800; }, "28800"},
      {"pass", [](SRecordHead& r) { r.pass = "1767225600-4242"; }, R"("1767225600-4242")"},
      {"event", [](SRecordHead& r) { r.event = "pass"; }, R"("pass")"},
  });
}

// The numbers sit at the ends of their types: UINT64_MAX does not fit a signed 64-bit integer, and
// INT64_MIN must keep its last digit, which a detour through double would lose. An empty freeBytes
// is expected as null, not as a missing key. The tempDir row has backslashes, quotes and a
// non-ASCII letter, so both escaping and UTF-16 conversion are exercised.
TEST(PassRecord, Pass) {
  CheckFieldRows<SPassRecord>({
      {"outcome", [](SPassRecord& r) { r.outcome = "ran"; }, R"("ran")"},
      {"thresholdBytes", [](SPassRecord& r) { r.thresholdBytes = UINT64_MAX; }, "18446744073709551615"},
      {"freeBytes", [](SPassRecord& r) { r.freeBytes.reset(); }, "null"},
      {"cleanTimeDays", [](SPassRecord& r) { r.cleanTimeDays = 10; }, "10"},
      {"lastCleanTime", [](SPassRecord& r) { r.lastCleanTime = INT64_MIN; }, "-9223372036854775808"},
      {"daysSince", [](SPassRecord& r) { r.daysSince = -3; }, "-3"},
      {"tempDir", [](SPassRecord& r) { r.tempDir = u"D:\\T\u00e9mp\\\"x\""; }, R"("D:\\T\u00e9mp\\\"x\"")"},
      {"tempDirState", [](SPassRecord& r) { r.tempDirState = "cut"; }, R"("cut")"},
      {"lockError", [](SPassRecord& r) { r.lockError = 6; }, "6"},
  });
}

TEST(PassRecord, Decision) {
  CheckFieldRows<SDecisionRecord>({
      {"taskList", [](SDecisionRecord& r) { r.taskList = "unreadable"; }, R"("unreadable")"},
      {"taskListReason", [](SDecisionRecord& r) { r.taskListReason = "fileRefused"; }, R"("fileRefused")"},
      {"taskListError", [](SDecisionRecord& r) { r.taskListError = 32; }, "32"},
      {"taskListTries", [](SDecisionRecord& r) { r.taskListTries = 4; }, "4"},
      {"names", [](SDecisionRecord& r) { r.names = 0; }, "0"},
      {"fates",
       [](SDecisionRecord& r) {
         // The array is indexed by EEntryFate, and each slot is cleared before two are set, so the
         // object lists all nine fates, zeros included. Young = 2 must come out under "young" and
         // Delete = 7 under "delete"; a key table out of step with the enum would put them under
         // other names.
         SFateCounts fates;
         fates.byFate.fill(0);
         fates.byFate[static_cast<std::size_t>(EEntryFate::Young)] = 2;
         fates.byFate[static_cast<std::size_t>(EEntryFate::Delete)] = 7;
         r.fates = fates;
       },
       R"({"subfolder":0,"undated":0,"young":2,"keptByName":0,"keptByTaskList":0,"keptAsJournal":0,)"
       R"("unreachable":0,"delete":7,"invalidName":0})"},
      {"deleteFiles", [](SDecisionRecord& r) { r.deleteFiles = 7; }, "7"},
      {"deleteBytes", [](SDecisionRecord& r) { r.deleteBytes = 700; }, "700"},
      {"unlisted", [](SDecisionRecord& r) { r.unlisted = 96000; }, "96000"},
  });
}

// The same array holds both forms of a name: a plain string for old.tmp and the text/utf16 object
// for the name that no string can carry. The size stands beside the name in either case, also when
// it is 0.
TEST(PassRecord, Planned) {
  CheckFieldRows<SPlannedRecord>({
      {"first", [](SPlannedRecord& r) { r.first = 256; }, "256"},
      {"files", [](SPlannedRecord& r) { r.files = {{u"old.tmp", 100}, {kLoneSurrogate, 0}}; },
       R"([{"name":"old.tmp","size":100},{"name":)" + kLoneSurrogateJson + R"(,"size":0}])"},
  });
}

// Here the lone surrogate is the record's own name rather than one in a list; it takes the same
// object form.
TEST(PassRecord, Deletion) {
  CheckFieldRows<SDeletionRecord>({
      {"name", [](SDeletionRecord& r) { r.name = kLoneSurrogate; }, kLoneSurrogateJson},
      {"size", [](SDeletionRecord& r) { r.size = 7340032; }, "7340032"},
      {"outcome", [](SDeletionRecord& r) { r.outcome = "notScheduled"; }, R"("notScheduled")"},
      {"error", [](SDeletionRecord& r) { r.error = 32; }, "32"},
      {"scheduleError", [](SDeletionRecord& r) { r.scheduleError = 5; }, "5"},
  });
}

TEST(PassRecord, Unrecorded) {
  CheckFieldRows<SUnrecordedRecord>({
      {"from", [](SUnrecordedRecord& r) { r.from = 5123; }, "5123"},
  });
}

// Each total is a pair of files and bytes, in that order. A total of nothing, as in left, is still
// an object with two zeros.
TEST(PassRecord, End) {
  CheckFieldRows<SEndRecord>({
      {"deleted", [](SEndRecord& r) { r.deleted = {2, 300}; }, R"({"files":2,"bytes":300})"},
      {"scheduled", [](SEndRecord& r) { r.scheduled = {1, 20}; }, R"({"files":1,"bytes":20})"},
      {"left", [](SEndRecord& r) { r.left = {0, 0}; }, R"({"files":0,"bytes":0})"},
      {"lastCleanTime", [](SEndRecord& r) { r.lastCleanTime = 1767225600; }, "1767225600"},
      {"unrecorded", [](SEndRecord& r) { r.unrecorded = 97000; }, "97000"},
  });
}

// Sparse fields are left out when empty: a deletion that went is a short line.
TEST(PassRecord, ALineIsTheHeadThenItsRecord) {
  // error and scheduleError stay unset, so neither key may appear in the line. The head's
  // "ignored" must not appear either: the event written is "deletion", which follows from the
  // record's type.
  SDeletionRecord deleted;
  deleted.name = u"\u96fb\u5f71.avi";
  deleted.size = 100;
  deleted.outcome = "deleted";
  EXPECT_EQ(JournalLine(SRecordHead{1, 3600, "1-2", "ignored"}, deleted),
            "{\"time\":1,\"offset\":3600,\"pass\":\"1-2\",\"event\":\"deletion\",\"name\":\"\u96fb\u5f71.avi\","
            "\"size\":100,\"outcome\":\"deleted\"}");
}

// A pass makes each line over the one before it of the same kind; whatever came before, the
// line is the one made afresh.
TEST(PassRecord, ALineMadeOverAnEarlierOneIsTheLineMadeAfresh) {
  // The outcome follows from error alone, so a record with only a scheduleError still says
  // "deleted". That mix serves to switch the sparse fields one at a time.
  const auto deletion = [](std::u16string name, std::optional<std::uint64_t> size, std::optional<std::int64_t> error,
                           std::optional<std::int64_t> scheduleError) {
    SDeletionRecord r;
    r.name = std::move(name);
    r.size = size;
    r.outcome = error ? "notScheduled" : "deleted";
    r.error = error;
    r.scheduleError = scheduleError;
    return r;
  };
  // The order is the test: each record differs from the one before it in something that could be
  // left behind. A short name follows a long one, error and scheduleError appear and vanish
  // separately, size goes missing and returns, and the name changes from string to object, back to
  // string and to object again.
  const std::vector<SDeletionRecord> deletions = {
      deletion(u"a.tmp", 1, std::nullopt, std::nullopt),
      deletion(u"a much longer name than any before it.tmp", 2, std::nullopt, std::nullopt),
      deletion(u"b.tmp", 3, 32, 5),
      deletion(u"c.tmp", 4, std::nullopt, 5),  // the sparse fields come and go in another order
      deletion(u"d.tmp", 5, 32, std::nullopt),
      deletion(kLoneSurrogate, std::nullopt, std::nullopt, std::nullopt),
      deletion(u"\u96fb.avi", 6, std::nullopt, std::nullopt),
      deletion(kLoneSurrogate, 7, std::nullopt, std::nullopt),
  };
  // One object serves both loops and is never cleared, so the first planned line is even made over
  // the last deletion line.
  Json line;
  for (std::size_t i = 0; i < deletions.size(); ++i) {
    const SRecordHead head{static_cast<std::int64_t>(i), 3600, "1-2", {}};
    JournalLineObject(head, deletions[i], line);
    EXPECT_EQ(Utf8Json(line), JournalLine(head, deletions[i])) << "deletion " << i;
  }

  // An empty first is allowed, so that this key too can be missing from one record and back in the
  // next.
  const auto planned = [](std::optional<std::uint64_t> first, std::vector<SFileToDelete> files) {
    SPlannedRecord r;
    r.first = first;
    r.files = std::move(files);
    return r;
  };
  // The list runs through 3, 1, 2, 0 and 4 files, so the array must shrink, empty and grow again.
  // Its first name goes from string to object and back, and the third record puts an object where
  // the first had the string b.tmp.
  const std::vector<SPlannedRecord> records = {
      planned(0, {{u"a.tmp", 1}, {u"b.tmp", 2}, {u"c.tmp", 3}}),
      planned(3, {{kLoneSurrogate, 4}}),
      planned(std::nullopt, {{u"d.tmp", 5}, {kLoneSurrogate, 6}}),
      planned(9, {}),
      planned(9, {{u"e.tmp", 7}, {u"f.tmp", 8}, {u"g.tmp", 9}, {u"h.tmp", 10}}),
  };
  for (std::size_t i = 0; i < records.size(); ++i) {
    const SRecordHead head{static_cast<std::int64_t>(i), -18000, "1-2", {}};
    JournalLineObject(head, records[i], line);
    EXPECT_EQ(Utf8Json(line), JournalLine(head, records[i])) << "planned " << i;
  }
}

}  // namespace

}  // namespace pellorin
