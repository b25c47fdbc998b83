#include "links/url_link.h"

#include <gtest/gtest.h>

#include "tests/links/link_test_support.h"

namespace pellorin {

namespace {

TEST(UrlLink, LastNameOptionWinsAndIsDecodedAgain) {
  struct SCase {
    std::u16string text;
    std::u16string url;
    std::u16string name;
  };
  const SCase cases[] = {
      {u"mivra://|url|http://a/b", u"http://a/b", u""},
      {u"mivra://|url|http://a/b|n=My%20Show|n=Other", u"http://a/b", u"Other"},
      {u"mivra://|url|http://a/b|n=My%2520Show", u"http://a/b", u"My Show"},
      {u"mivra://|url|http://a/b%2541|n=%25E4%25B8%25AD|N=x|n|x=n=y", u"http://a/b%41", u"\u4e2d"},
      {u"mivra://|url|http://a/b|n=x|n=", u"http://a/b", u""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    const auto link = Parse(c.text);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->AsURLLink()->url, c.url);
    EXPECT_EQ(link->AsURLLink()->name, c.name);
  }
}

}  // namespace

}  // namespace pellorin
