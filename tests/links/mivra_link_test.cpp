#include "links/mivra_link.h"

#include <gtest/gtest.h>

#include "links/bt_link.h"
#include "links/file_link.h"
#include "links/server_link.h"
#include "links/server_list_link.h"
#include "links/url_link.h"
#include "links/xtp_link.h"
#include "tests/links/link_test_support.h"

namespace pellorin {

namespace {

const std::u16string kFile = u"ed2k://|file|movie.avi|1000|" + kHash;

TEST(NextField, SplitsAtBarsAndFinishes) {
  const std::u16string_view text = u"a||b|";
  std::size_t cursor = 0;
  EXPECT_EQ(NextField(text, cursor), u"a");
  EXPECT_EQ(NextField(text, cursor), u"");
  EXPECT_EQ(NextField(text, cursor), u"b");
  EXPECT_EQ(cursor, 5u);
  EXPECT_EQ(NextField(text, cursor), u"");  // the rest after the last bar
  EXPECT_EQ(cursor, kFieldsFinished);
  EXPECT_EQ(NextField(text, cursor), u"");
  EXPECT_EQ(cursor, kFieldsFinished);
}

struct SFactoryCase {
  std::u16string text;
  int kind;  // -1: rejected
};

TEST(LinkFactory, AcceptsAndRejectsByGrammar) {
  const SFactoryCase cases[] = {
      {u"ed2k://|server|10.0.0.1|80|/", LinkKind::Server},
      {u"mivra://|server|10.0.0.1|80|/", LinkKind::Server},
      {u"ED2K://|server|10.0.0.1|80|/", -1},
      {u"Mivra://|server|10.0.0.1|80|/", -1},
      {u"ed2k://|Server|10.0.0.1|80|/", -1},
      {u"ed2k://|server|10.0.0.1|80|", -1},
      {u"ed2k://|server|10.0.0.1||/", -1},
      {u"ed2k://|server||80|/", -1},
      {u"ed2k://|server|10.0.0.1|80|/x", -1},
      {u"ed2k://|server|10.0.0.1|80|/|anything", LinkKind::Server},
      {u"mivra://|serverlist|x|/|anything", LinkKind::ServerList},
      {u"mivra://|serverlist|x", -1},
      {u"mivra://|serverlist||/", -1},
      {u"mivra://|url|x", LinkKind::URL},
      {u"mivra://|url||/", -1},
      {u"mivra://|http|", -1},
      {u"mivra://|http", -1},
      {u"mivra://|ftp|x", LinkKind::XTP},
      {u"ed2k://|xtp|x|anything", LinkKind::XTP},
      {u"mivra://|torrent|n|p", LinkKind::Torrent},
      {u"mivra://|torrent|n|", -1},
      {u"mivra://|torrent||p", -1},
      {u"mivra://|magnet|x|/", -1},
      {kFile + u"|/", LinkKind::File},
      {kFile + u"|/|", LinkKind::File},
      {kFile + u"|/|sources,1.2.3.4:80", -1},
      {kFile + u"|/|sources,1.2.3.4:80|/", LinkKind::File},
      {kFile + u"|/|sources,1.2.3.4:80|/|anything", LinkKind::File},
      {kFile + u"||/", -1},
      {kFile, -1},
      {kFile + u"|", -1},
      {kFile + u"|/\nmore text", LinkKind::File},
      {kFile + u"|/\r\n", -1},
      {kFile + u"\n|/", -1},
      // An escaped line feed in the name is before the cursor: the cut searches from there on.
      {u"ed2k://|file|a%0Ab.avi|1000|" + kHash + u"|/", LinkKind::File},
      {u"ed2k://|file|movie.avi|1000||/", -1},
      {u"ed2k://|file||1000|" + kHash + u"|/", -1},
      {u"mivra://", -1},
      {u"no bars at all", -1},
      {u"mivra:// |server|h|1|/", -1},
      {u"", -1},
      // One decoding before splitting: the escaped bars are field separators.
      {u"mivra:%2F%2F%7Cserver%7Ch%7C1%7C%2F", LinkKind::Server},
  };
  for (const SFactoryCase& c : cases) {
    const auto link = Parse(c.text);
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    if (c.kind < 0) {
      EXPECT_EQ(link, nullptr);
    } else {
      ASSERT_NE(link, nullptr);
      EXPECT_EQ(link->Kind(), c.kind);
    }
  }
}

TEST(LinkFactory, NullTextGivesNull) {
  EXPECT_EQ(CMivraLink::CreateFromText(nullptr), nullptr);
  EXPECT_EQ(CMivraLink::CreateFromText(nullptr, CFixedClock(0)), nullptr);
}

TEST(LinkFactory, HandsFieldsAsDecodedOnce) {
  auto link = Parse(u"mivra://|serverlist|a%25b|/");
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->AsServerListLink()->address, u"a%b");

  // An escaped bar in a file name splits it: "a" is the name and "5" the size.
  link = Parse(u"ed2k://|file|a%7C5|" + kHash + u"|/");
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->AsFileLink()->name, u"a");
  EXPECT_EQ(link->AsFileLink()->sizeText, u"5");
}

TEST(LinkFactory, NewlineEndsFileAndTorrentLinks) {
  const auto plain = Parse(kFile + u"|/|sources,1.2.3.4:80|/");
  const auto followed = Parse(kFile + u"|/|sources,1.2.3.4:80|/\n|ed2k://|server|h|1|/");
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(followed, nullptr);
  EXPECT_EQ(followed->AsFileLink()->sources->GetLength(), plain->AsFileLink()->sources->GetLength());

  const auto torrent = Parse(u"mivra://|torrent|n|p|f=1\r\n|f=3");
  ASSERT_NE(torrent, nullptr);
  EXPECT_EQ(torrent->AsBTLink()->fileSelectionText, u"1\r");  // the carriage return stays
  EXPECT_EQ(torrent->AsBTLink()->fileSelection, std::vector<bool>({false, true}));

  // With no bar after the last required field there is nothing to cut.
  const auto path = Parse(u"mivra://|torrent|n|p\nq");
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->AsBTLink()->path, u"p\nq");
}

TEST(LinkFactory, FileSourceFieldsAreJoinedWithBars) {
  // "pe" and "er:81" come back together as one entry "pe|er:81".
  const auto link = Parse(kFile + u"|/|sources,pe|er:81|/");
  ASSERT_NE(link, nullptr);
  const auto& hosts = link->AsFileLink()->unresolvedHosts;
  ASSERT_EQ(hosts.size(), 1u);
  EXPECT_EQ(hosts[0].hostName, "pe|er");
  EXPECT_EQ(hosts[0].port, 81);
}

TEST(LinkFactory, UrlOptionsEndAtSlashOrEmptyField) {
  auto link = Parse(u"mivra://|url|x|n=a|/|n=b");
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->AsURLLink()->name, u"a");
  link = Parse(u"mivra://|url|x|n=a||n=b");
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->AsURLLink()->name, u"a");
}

TEST(LinkModel, TypedAccessReturnsOnlyItsOwnClass) {
  const std::u16string texts[] = {u"mivra://|serverlist|x|/", u"mivra://|server|h|1|/", kFile + u"|/",
                                  u"mivra://|url|x",          u"mivra://|torrent|n|p",  u"mivra://|xtp|x"};
  for (int kind = 0; kind < 6; ++kind) {
    auto link = Parse(texts[kind]);
    ASSERT_NE(link, nullptr);
    CMivraLink* base = link.get();
    EXPECT_EQ(base->Kind(), kind);
    EXPECT_EQ(base->AsServerListLink() != nullptr, kind == LinkKind::ServerList);
    EXPECT_EQ(base->AsServerLink() != nullptr, kind == LinkKind::Server);
    EXPECT_EQ(base->AsFileLink() != nullptr, kind == LinkKind::File);
    EXPECT_EQ(base->AsURLLink() != nullptr, kind == LinkKind::URL);
    EXPECT_EQ(base->AsBTLink() != nullptr, kind == LinkKind::Torrent);
    EXPECT_EQ(base->AsXTPLink() != nullptr, kind == LinkKind::XTP);
  }
  auto list = Parse(texts[0]);
  EXPECT_EQ(static_cast<void*>(list->AsServerListLink()), static_cast<void*>(list.get()));
}

struct SRenderCase {
  std::u16string text;
  std::u16string mivra;
  std::u16string ed2k;  // empty: the kind has no ed2k form
};

TEST(LinkModel, RendersBothForms) {
  const SRenderCase cases[] = {
      {u"ed2k://|serverlist|http://h/s.met|/", u"mivra://|serverlist|http://h/s.met|/",
       u"ed2k://|serverlist|http://h/s.met|/"},
      {u"mivra://|server|host|80|/", u"mivra://|server|host|80|/", u"ed2k://|server|host|80|/"},
      {u"mivra://|server|host|0080|/", u"mivra://|server|host|80|/", u"ed2k://|server|host|80|/"},
      {u"ed2k://|url|http://a/b%2525c|n=x|/", u"mivra://|url|http://a/b%25c|/", u"ed2k://|url|http://a/b%25c|/"},
      {u"mivra://|file|%C3%A9|007|" + kHash + u"|n=x|/", u"mivra://|file|%C3%A9|007|" + kHash + u"|/",
       u"ed2k://|file|%C3%A9|007|" + kHash + u"|/"},
      {u"mivra://|file|a b.avi|1|01ab0000000000000000000000000000|/",
       u"mivra://|file|a b.avi|1|01AB0000000000000000000000000000|/",
       u"ed2k://|file|a b.avi|1|01AB0000000000000000000000000000|/"},
      {u"mivra://|torrent|the name|the path|f=1", u"mivra://|torrent|the name|the path|/", u""},
      {u"ed2k://|ftp|ftp://h/a.avi", u"mivra://|xtp|ftp://h/a.avi|/", u""},
      {u"ed2k://|http|http://h/a.avi", u"mivra://|xtp|http://h/a.avi|/", u""},
  };
  for (const SRenderCase& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    auto link = Parse(c.text);
    ASSERT_NE(link, nullptr);
    std::u16string text = u"old content";
    link->ToText(text);
    EXPECT_EQ(text, c.mivra);
    text = u"old content";
    if (auto* l = link->AsServerListLink()) l->ToEd2kText(text);
    if (auto* l = link->AsServerLink()) l->ToEd2kText(text);
    if (auto* l = link->AsURLLink()) l->ToEd2kText(text);
    if (auto* l = link->AsFileLink()) l->ToEd2kText(text);
    if (!c.ed2k.empty()) {
      EXPECT_EQ(text, c.ed2k);
    }
  }
}

// Link texts of the kinds users paste, with the fields a client writes.
TEST(LinkFactory, ParsesRealWorldLinks) {
  auto file = Parse(
      u"ed2k://|file|%E4%B8%AD%E6%96%87%E7%94%B5%E5%BD%B1.2008.DVDRip.XviD.avi|734003200|"
      u"8B2E1C3F09D1A1B4E4A7F3C2D6E8B9A0|h=MZXW6YTBOI======MZXW6YTBOJ2XE4Y|/");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->AsFileLink()->name, u"\u4e2d\u6587\u7535\u5f71.2008.DVDRip.XviD.avi");
  EXPECT_FALSE(file->AsFileLink()->hasAICHHash);  // "=" is no base32 character

  file = Parse(
      u"ed2k://|file|debian-12.5.0-amd64-netinst.iso|659554304|4B7E0F6A83D2C1B0A9F8E7D6C5B4A392|"
      u"p=0123456789ABCDEF0123456789ABCDEF:FEDCBA9876543210FEDCBA9876543210|"
      u"h=GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ|s=http://mirror.example.org/debian.iso|/|"
      u"sources,192.168.1.20:4662,peer.example.net:4662|/");
  ASSERT_NE(file, nullptr);
  const CMivraFileLink& f = *file->AsFileLink();
  EXPECT_TRUE(f.hasAICHHash);
  ASSERT_NE(f.hashset, nullptr);
  EXPECT_EQ(f.hashset->GetLength(), 18u + 32u);
  ASSERT_NE(f.sources, nullptr);
  EXPECT_EQ(f.sources->GetLength(), 2u + 12u);
  ASSERT_EQ(f.unresolvedHosts.size(), 2u);
  EXPECT_EQ(f.unresolvedHosts[0].hostName, "mirror.example.org");
  EXPECT_EQ(f.unresolvedHosts[1].hostName, "peer.example.net");

  auto server = Parse(u"ed2k://|server|176.103.48.36|4184|/");
  ASSERT_NE(server, nullptr);
  EXPECT_EQ(server->AsServerLink()->port, 4184);
  auto list = Parse(u"ed2k://|serverlist|http://www.example.com/server.met|/");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->AsServerListLink()->address, u"http://www.example.com/server.met");
  auto url = Parse(u"mivra://|url|http://tv.example.com/live/channel1.html|n=%E9%A2%91%E9%81%93%E4%B8%80|/");
  ASSERT_NE(url, nullptr);
  EXPECT_EQ(url->AsURLLink()->name, u"\u9891\u9053\u4e00");
  auto torrent = Parse(u"mivra://|torrent|Big%20Buck%20Bunny|C:%5CDownloads%5Cbbb.torrent|f=0,2");
  ASSERT_NE(torrent, nullptr);
  EXPECT_EQ(torrent->AsBTLink()->path, u"C:\\Downloads\\bbb.torrent");
  auto xtp = Parse(u"mivra://|http|http://dl.example.com/files/setup.exe");
  ASSERT_NE(xtp, nullptr);
  EXPECT_EQ(xtp->AsXTPLink()->fileName, u"setup.exe");
}

}  // namespace

}  // namespace pellorin
