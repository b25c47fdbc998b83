#include "links/xtp_link.h"

#include <gtest/gtest.h>

#include "links/link_errors.h"
#include "tests/links/link_test_support.h"

namespace pellorin {

namespace {

TEST(XtpLink, FileNameFollowsTheLastSlash) {
  struct SCase {
    std::u16string text;
    std::u16string url;
    std::u16string fileName;
  };
  const SCase cases[] = {
      {u"mivra://|xtp|ftp://h/dir/movie.avi", u"ftp://h/dir/movie.avi", u"movie.avi"},
      {u"mivra://|ftp|ftp://h/dir/movie.avi", u"ftp://h/dir/movie.avi", u"movie.avi"},
      {u"ed2k://|http|ftp://h/dir/movie.avi|/", u"ftp://h/dir/movie.avi", u"movie.avi"},
      {u"mivra://|http|http://h/dir/", u"http://h/dir/", u""},
      {u"mivra://|http|movie.avi", u"movie.avi", u""},
      {u"mivra://|http|http://h/a%2520b", u"http://h/a%20b", u"a%20b"},  // decoded once only
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    const auto link = Parse(c.text);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->AsXTPLink()->url, c.url);
    EXPECT_EQ(link->AsXTPLink()->fileName, c.fileName);
  }
  EXPECT_EQ(Parse(u"mivra://|xtp||x"), nullptr);
  EXPECT_THROW(CXTPLink(u""), LinkError);
}

}  // namespace

}  // namespace pellorin
