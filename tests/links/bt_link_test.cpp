#include "links/bt_link.h"

#include <gtest/gtest.h>

#include "tests/links/link_test_support.h"

namespace pellorin {

namespace {

std::vector<bool> Bits(const char* digits) {
  std::vector<bool> bits;
  for (; *digits; ++digits) bits.push_back(*digits == '1');
  return bits;
}

TEST(TorrentLink, LastFileListSelectsFiles) {
  struct SCase {
    std::u16string options;
    std::u16string text;
    const char* bits;
  };
  const SCase cases[] = {
      {u"", u"", ""},
      {u"|f=3,1|f=0", u"0", "1"},
      {u"|f=2,2,5", u"2,2,5", "001001"},
      {u"|f=1|f=", u"", "01"},
      {u"|f=1|f=,,", u",,", "01"},
      {u"|f=1,,3,", u"1,,3,", "0101"},
      {u"|f= 2,+1,x", u" 2,+1,x", "111"},  // "x" reads as 0
      {u"|f=-1", u"-1", ""},                // negative indices select nothing
      {u"|f=-5,2", u"-5,2", "001"},
      {u"|f=1|/|F=3|g=2|f", u"1", "01"},
      {u"|f=1048575", u"1048575", nullptr},  // checked below
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.options.begin(), c.options.end()));
    const auto link = Parse(u"mivra://|torrent|name|path" + c.options);
    ASSERT_NE(link, nullptr);
    const CBTLink& bt = *link->AsBTLink();
    EXPECT_EQ(bt.fileSelectionText, c.text);
    if (c.bits != nullptr) {
      EXPECT_EQ(bt.fileSelection, Bits(c.bits));
    }
  }
}

TEST(TorrentLink, HugeFileIndexRejectsTheLink) {
  const auto largest = Parse(u"mivra://|torrent|n|p|f=1048575");
  ASSERT_NE(largest, nullptr);
  EXPECT_EQ(largest->AsBTLink()->fileSelection.size(), 1048576u);
  EXPECT_TRUE(largest->AsBTLink()->fileSelection.back());
  EXPECT_EQ(Parse(u"mivra://|torrent|n|p|f=1048576"), nullptr);
  EXPECT_EQ(Parse(u"mivra://|torrent|n|p|f=2147483647"), nullptr);
  EXPECT_EQ(Parse(u"mivra://|torrent|n|p|f=99999999999999"), nullptr);
}

TEST(TorrentLink, NameAndPathAreDecodedTwiceNotTrimmed) {
  auto link = Parse(u"mivra://|torrent|%2520|%25E4%25B8%25AD%2541");
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->AsBTLink()->name, u" ");
  EXPECT_EQ(link->AsBTLink()->path, u"\u4e2dA");
  // An escape that decodes to nothing printable still counts; only an empty result rejects.
  link = Parse(u"mivra://|torrent|%2500|p");
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->AsBTLink()->name, std::u16string(1, u'\0'));
}

}  // namespace

}  // namespace pellorin
