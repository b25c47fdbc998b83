// One table for both builds: the system's splitter under Wine, ours natively.
#include "platform/url_splitter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pellorin {

namespace {

TEST(UrlSplitter, FindsTheHostNameLikeTheSystem) {
  struct SCase {
    std::u16string url;
    bool ok;
    std::u16string host;
  };
  const SCase cases[] = {
      {u"http://host/file", true, u"host"},
      {u"http://user:pw@host:8080/p?q=1#f", true, u"host"},
      {u"ftp://user@ftp.example.com:21/pub/file.iso", true, u"ftp.example.com"},
      {u"ftp://h", true, u"h"},
      {u"HTTPS://H/", true, u"H"},
      {u"http://h.example.com:8080", true, u"h.example.com"},
      {u"http://host?x", true, u"host"},
      {u"http://host#x", true, u"host"},
      {u"http://host:/", true, u"host"},
      {u"http://ho%41st/", true, u"ho%41st"},  // nothing is decoded
      {u"http://ho st/", true, u"ho st"},
      {u"http://@host/", true, u"host"},
      {u"https://[::1]:80/", true, u"[::1]"},
      {u"abc://host/x", true, u"host"},
      {u"mms://stream/", true, u"stream"},
      {u"file://server/share", true, u"server"},
      {u"http://", true, u""},
      {u"http:///path", true, u""},
      {u"http://user@/x", true, u""},
      {u"mailto:a@b", true, u""},
      {u"http:host", true, u""},
      {u"news:comp.lang", true, u""},
      {u"host", false, u""},
      {u"http//host", false, u""},
      {u" http://host/", false, u""},
      {u"h ttp://host/", false, u""},
      {u"//host/path", false, u""},
      {u"", false, u""},
      {std::u16string(u"http://h\0ost/", 13), true, u"h"},  // read up to the first NUL
      {std::u16string(31, u's') + u"://host/", true, u"host"},
      {std::u16string(32, u's') + u"://host/", false, u""},
      {u"http://" + std::u16string(255, u'a') + u"/", true, std::u16string(255, u'a')},
      {u"http://" + std::u16string(256, u'a') + u"/", false, u""},
      {u"http://" + std::u16string(127, u'u') + u"@host/", true, u"host"},
      {u"http://" + std::u16string(128, u'u') + u"@host/", false, u""},
      {u"http://u:" + std::u16string(128, u'p') + u"@host/", false, u""},
      {u"http://host/" + std::u16string(2046, u'x'), true, u"host"},
      {u"http://host/" + std::u16string(2047, u'x'), false, u""},
      {u"http://host/?" + std::u16string(2082, u'e'), true, u"host"},
      {u"http://host/?" + std::u16string(2083, u'e'), false, u""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.url.begin(), c.url.begin() + std::min<std::size_t>(c.url.size(), 60)));
    std::u16string host = u"unchanged";
    EXPECT_EQ(SplitUrlHostName(c.url, &host), c.ok);
    if (c.ok) {
      EXPECT_EQ(host, c.host);
    }
  }
}

}  // namespace

}  // namespace pellorin
