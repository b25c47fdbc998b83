// Journal lines read one at a time: which are records of the format, which are damaged and why,
// and whose a damaged line is.
#include <gtest/gtest.h>

#include <string>

#include "apps/inspect/journal_history.h"

namespace pellorin {

namespace {

struct SLineCase {
  std::string line;
  bool record;
  ELineDamage damage;   // when not a record
  std::string reason;   // a part of the reason
};

const std::string kHead = "{\"time\":1,\"offset\":0,\"pass\":\"p\",";

TEST(JournalHistory, EachLineIsARecordOrADamagedLineWithItsReason) {
  const SLineCase cases[] = {
      {kHead + "\"event\":\"x\"}", true, {}, ""},
      // Keys of a later version, of any kind, are passed over.
      {kHead + "\"event\":\"pass\",\"outcome\":\"ran\",\"more\":{\"a\":[1,2.5e3,true,null,\"s\",{}]},\"n\":-0.5}",
       true, {}, ""},
      {" { \"time\" : 1 , \"offset\" : 0 , \"pass\" : \"p\" , \"event\" : \"x\" } \r", true, {}, ""},
      {"", false, ELineDamage::Empty, "an empty line"},
      {" \t\r", false, ELineDamage::Empty, "an empty line"},
      {kHead + "\"event\":\"pass\",\"outc", false, ELineDamage::Cut, "cut short"},
      {kHead + "\"event\":\"x\"}}", false, ELineDamage::Malformed, "not JSON at byte 45"},
      {kHead + "\"event\":\"x\",}", false, ELineDamage::Malformed, "not JSON"},
      {kHead + "\"event\":\"x\",\"deep\":[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]}", false, ELineDamage::Malformed,
       "nested more than 16 deep"},
      {"[1]", false, ELineDamage::NotRecord, "not an object"},
      {kHead + "\"event\":\"x\",\"time\":2}", false, ELineDamage::NotRecord, "\"time\" twice"},
      // A name read from the line is quoted as JSON: no control character reaches a terminal.
      {kHead + "\"event\":\"x\",\"\\u001b[2J\":1,\"\\u001b[2J\":2}", false, ELineDamage::NotRecord,
       "\"\\u001b[2J\" twice"},
      {"{\"time\":\"1\",\"offset\":0,\"pass\":\"p\",\"event\":\"x\"}", false, ELineDamage::NotRecord,
       "\"time\" is not a whole number"},
      {"{\"time\":9223372036854775808,\"offset\":0,\"pass\":\"p\",\"event\":\"x\"}", false, ELineDamage::NotRecord,
       "\"time\" is not a whole number"},
      {"{\"time\":1,\"offset\":0,\"event\":\"x\"}", false, ELineDamage::NotRecord, "no \"pass\""},
      {"{\"time\":1,\"offset\":0,\"pass\":\"\",\"event\":\"x\"}", false, ELineDamage::NotRecord, "an empty \"pass\""},
      {kHead + "\"event\":\"pass\"}", false, ELineDamage::NotRecord, "no \"outcome\""},
      {kHead + "\"event\":\"deletion\",\"name\":\"a\",\"outcome\":\"deleted\",\"size\":-1}", false,
       ELineDamage::NotRecord, "\"size\" is not a count"},
      {kHead + "\"event\":\"deletion\",\"outcome\":\"deleted\"}", false, ELineDamage::NotRecord, "no \"name\""},
      {kHead + "\"event\":\"planned\",\"first\":0,\"files\":[{\"name\":\"a\"}]}", false, ELineDamage::NotRecord,
       "lacks \"name\" or \"size\""},
      {kHead + "\"event\":\"planned\",\"files\":[1]}", false, ELineDamage::NotRecord,
       "\"files\" is not an array of objects"},
      {kHead + "\"event\":\"decision\",\"taskList\":\"read\",\"fates\":{\"young\":1,\"young\":2}}", false,
       ELineDamage::NotRecord, "\"young\" twice in \"fates\""},
      {kHead + "\"event\":\"end\",\"deleted\":{\"files\":1},\"scheduled\":{\"files\":0,\"bytes\":0},"
               "\"left\":{\"files\":0,\"bytes\":0}}",
       false, ELineDamage::NotRecord, "\"deleted\" lacks \"files\" or \"bytes\""},
      {kHead + "\"event\":\"pass\",\"outcome\":\"ran\",\"freeBytes\":\"many\"}", false, ELineDamage::NotRecord,
       "\"freeBytes\" is not a count or null"},
      // A name whose text says another name than its units, or in the object form it does not
      // need (json_text.h), is no record: it would show one file and name another.
      {kHead + "\"event\":\"deletion\",\"name\":{\"text\":\"harmless.tmp\",\"utf16\":\"0065d800\"},"
               "\"outcome\":\"deleted\"}",
       false, ELineDamage::NotRecord,
       "not a record: \"name\" is the object form, but its \"text\" is not the name its \"utf16\" gives"},
      {kHead + "\"event\":\"planned\",\"files\":[{\"name\":{\"text\":\"a\",\"utf16\":\"0061\"},\"size\":1}]}",
       false, ELineDamage::NotRecord, "\"name\" is the object form, but its text holds no lone surrogate"},
      {kHead + "\"event\":\"pass\",\"outcome\":\"ran\",\"tempDir\":{\"text\":\"C:\\\\t\",\"utf16\":\"0043\"}}", false,
       ELineDamage::NotRecord, "\"tempDir\" is the object form, but"},
  };
  for (const SLineCase& c : cases) {
    CJournalHistory history(true);
    history.AddFile(u"j.jsonl");
    history.AddLine(c.line, SLinePlace{0, 1});
    ASSERT_EQ(history.entries().size(), 1u) << c.line;
    const SPassHistory& entry = history.entries()[0];
    if (c.record) {
      EXPECT_EQ(entry.id, "p") << c.line;
      EXPECT_TRUE(entry.damaged.empty()) << c.line << ": " << entry.damaged[0].reason;
      EXPECT_EQ(entry.records.size(), 1u) << c.line;
      continue;
    }
    ASSERT_EQ(entry.damaged.size(), 1u) << c.line;
    EXPECT_EQ(entry.damaged[0].damage, c.damage) << c.line;
    EXPECT_NE(entry.damaged[0].reason.find(c.reason), std::string::npos) << c.line << ": " << entry.damaged[0].reason;
    EXPECT_EQ(entry.damaged[0].bytes, c.line.size()) << c.line;
  }
}

TEST(JournalHistory, ADamagedLineBelongsToThePassItNamedBeforeTheDamage) {
  CJournalHistory history(false);
  history.AddFile(u"j.jsonl");
  history.AddLine("{\"time\":5,\"offset\":60,\"pass\":\"p\",\"event\":\"deletion\",\"path\":\"D:\\\\x", {0, 1});
  history.AddLine("{\"time\":6,\"offset\":60,\"pa", {0, 2});
  history.AddLine("garbage", {0, 3});
  history.AddLine("{\"time\":7,\"offset\":60,\"pass\":\"q\",\"event\":\"x\"}", {0, 4});
  ASSERT_EQ(history.entries().size(), 3u);
  EXPECT_EQ(history.passCount(), 2u);
  const SPassHistory& p = history.entries()[0];
  EXPECT_EQ(p.id, "p");
  EXPECT_EQ(p.time, 5);
  EXPECT_EQ(p.offset, 60);
  ASSERT_EQ(p.damaged.size(), 1u);
  EXPECT_EQ(p.damaged[0].damage, ELineDamage::Cut);
  // Two damaged lines in a row that name no pass are one run.
  const SPassHistory& stray = history.entries()[1];
  EXPECT_TRUE(stray.id.empty());
  ASSERT_EQ(stray.damaged.size(), 2u);
  EXPECT_EQ(stray.damaged[0].place.line, 2u);
  EXPECT_EQ(stray.damaged[1].place.line, 3u);
  EXPECT_EQ(history.entries()[2].id, "q");
}

TEST(JournalHistory, DamagedLinesPastTheLimitAreCountedNotKept) {
  CJournalHistory history(true);
  history.AddFile(u"j.jsonl");
  for (std::uint64_t line = 1; line <= kDamagedLinesKept + 5; ++line) history.AddLine("x", {0, line});
  ASSERT_EQ(history.entries().size(), 1u);
  EXPECT_EQ(history.entries()[0].damaged.size(), kDamagedLinesKept);
  EXPECT_EQ(history.entries()[0].records.size(), kDamagedLinesKept);
  EXPECT_EQ(history.entries()[0].damagedNotKept, 5u);
}

}  // namespace

}  // namespace pellorin
