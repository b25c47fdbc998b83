#include "links/file_link.h"

#include <gtest/gtest.h>

#include "links/link_errors.h"
#include "platform/code_page.h"
#include "tests/links/link_test_support.h"

namespace pellorin {

namespace {

std::vector<std::uint8_t> Bytes(const CSafeMemFile* stream) {
  const auto bytes = stream->Bytes();
  return {bytes.begin(), bytes.end()};
}

// The file link of "mivra://|file|name|size|hash|<options>|/" plus "<sources>|/" when given.
std::unique_ptr<CMivraLink> ParseFile(const std::u16string& options, const std::u16string& sources = u"",
                                      const IClock& clock = CFixedClock::At(2026, 1, 1)) {
  std::u16string text = u"mivra://|file|movie.avi|1000|" + kHash + u"|";
  if (!options.empty()) text += options + u"|";
  text += u"/|";
  if (!sources.empty()) text += sources + u"|/";
  return Parse(text, clock);
}

// The thrown message, or null when the constructor completes.
LinkError ConstructionError(std::u16string_view name, std::u16string_view size, std::u16string_view hash) {
  try {
    CMivraFileLink link({}, nullptr, name, size, hash, CFixedClock(0));
    return nullptr;
  } catch (LinkError message) {
    return message;
  }
}

TEST(FileLink, ChecksNameSizeAndHash) {
  const std::u16string hash31 = kHash.substr(1);
  const std::u16string hash33 = kHash + u"0";
  const std::u16string hashG = u"G" + kHash.substr(1);
  const std::u16string lastDigitFullWidth = kHash.substr(0, 31) + u"\xFF10";
  struct SCase {
    std::u16string name, size, hash;
    LinkError error;
  };
  const SCase cases[] = {
      {u"a", u"1", kHash, nullptr},
      {u"a", u"274877906943", kHash, nullptr},  // 2^38 - 1
      {u"a", u"274877906944", kHash, kTooLargeFile},
      {u"a", u"-1", kHash, kTooLargeFile},
      {u"a", u"99999999999999999999999", kHash, kTooLargeFile},
      {u"a", u"0", kHash, kNotAFileLink},
      {u"a", u"abc", kHash, kNotAFileLink},
      {u"a", u" +12x", kHash, nullptr},
      {u" \t\u3000", u"1", kHash, kNotAFileLink},
      {u"%20", u"1", kHash, kNotAFileLink},
      {u"a", u"1", hash31, kErrorHash},
      {u"a", u"1", hash33, kErrorHash},
      {u"a", u"0", hash31, kErrorHash},  // the hash length is checked before the size
      {u"a", u"1", hashG, kErrorDigit},
      {u"a", u"1", lastDigitFullWidth, kErrorDigit},
      {u"a", u"0", hashG, kNotAFileLink},  // and the size before the digits
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.size.begin(), c.size.end()));
    const LinkError error = ConstructionError(c.name, c.size, c.hash);
    if (c.error == nullptr) {
      EXPECT_EQ(error, nullptr);
    } else {
      ASSERT_NE(error, nullptr);
      EXPECT_EQ(std::u16string_view(error), std::u16string_view(c.error));
    }
    // Through the factory every rejection is a null link.
    const auto link = Parse(u"mivra://|file|" + c.name + u"|" + c.size + u"|" + c.hash + u"|/");
    EXPECT_EQ(link == nullptr, c.error != nullptr);
  }
}

TEST(FileLink, DecodesNameTwiceAndTrimsIt) {
  auto link = Parse(u"mivra://|file|%2541|1|" + kHash + u"|/");
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->AsFileLink()->name, u"A");
  link = Parse(u"mivra://|file|%2520a%09|1|" + kHash + u"|/");
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->AsFileLink()->name, u"a");
  EXPECT_EQ(link->AsFileLink()->displayName, u"a");
}

TEST(FileLink, KeepsHashTextAndDecodesHash) {
  const auto link = Parse(u"mivra://|file|a|0042|0123456789abcdef0123456789abcdef|/");
  ASSERT_NE(link, nullptr);
  const CMivraFileLink& f = *link->AsFileLink();
  EXPECT_EQ(f.hashText, u"0123456789abcdef0123456789abcdef");
  EXPECT_EQ(f.sizeText, u"0042");
  const std::array<std::uint8_t, 16> expected = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,
                                                 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  EXPECT_EQ(f.hash, expected);
  EXPECT_EQ(f.hashset, nullptr);
  EXPECT_EQ(f.sources, nullptr);
  EXPECT_FALSE(f.hasAICHHash);
}

const std::u16string kPart1 = u"00112233445566778899AABBCCDDEEFF";
const std::u16string kPart2 = u"ffeeddccbbaa99887766554433221100";

TEST(FileLink, BuildsHashSetFromPartHashes) {
  auto link = ParseFile(u"p=" + kPart1 + u"::" + kPart2 + u":");
  ASSERT_NE(link, nullptr);
  const CSafeMemFile* set = link->AsFileLink()->hashset.get();
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->GetPosition(), 0u);
  std::vector<std::uint8_t> expected = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,
                                        0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 2, 0};
  for (int i = 0; i < 16; ++i) expected.push_back(static_cast<std::uint8_t>(i * 0x11));
  for (int i = 15; i >= 0; --i) expected.push_back(static_cast<std::uint8_t>(i * 0x11));
  EXPECT_EQ(Bytes(set), expected);

  // "==" after the key is skipped; the value ends at the next "=".
  link = ParseFile(u"p==" + kPart1 + u"=" + kPart2);
  ASSERT_NE(link, nullptr);
  ASSERT_NE(link->AsFileLink()->hashset, nullptr);
  EXPECT_EQ(link->AsFileLink()->hashset->GetLength(), 18u + 16u);

  link = ParseFile(u"p=");
  ASSERT_NE(link, nullptr);
  ASSERT_NE(link->AsFileLink()->hashset, nullptr);
  EXPECT_EQ(Bytes(link->AsFileLink()->hashset.get()).size(), 18u);
  EXPECT_EQ(Bytes(link->AsFileLink()->hashset.get())[16], 0);
}

TEST(FileLink, BadOrRepeatedPartHashesDropTheSetAndStopTheOptions) {
  auto link = ParseFile(u"p=" + kPart1 + u":XYZ|n=x");
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->AsFileLink()->hashset, nullptr);
  EXPECT_EQ(link->AsFileLink()->displayName, u"movie.avi");

  link = ParseFile(u"p=" + kPart1 + u"|p=" + kPart2 + u"|n=x");
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->AsFileLink()->hashset, nullptr);
  EXPECT_EQ(link->AsFileLink()->displayName, u"movie.avi");
}

TEST(FileLink, MorePartHashesThanTheCountHoldsDropTheSet) {
  std::u16string value = u"p=";
  for (int i = 0; i < 65535; ++i) value += kPart1 + u":";
  auto link = ParseFile(value);
  ASSERT_NE(link, nullptr);
  ASSERT_NE(link->AsFileLink()->hashset, nullptr);
  EXPECT_EQ(link->AsFileLink()->hashset->GetLength(), 18u + 16u * 65535u);

  link = ParseFile(value + kPart1);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->AsFileLink()->hashset, nullptr);
}

TEST(FileLink, ReadsAichHashAndDisplayName) {
  const std::u16string aich = u"AEBAGBAFAYDQQCIKBMGA2DQPCAIREEYU";  // bytes 01 02 ... 14
  auto link = ParseFile(u"h=" + aich + u"|n=My%2520Show|n=%E4%B8%AD");
  ASSERT_NE(link, nullptr);
  const CMivraFileLink& f = *link->AsFileLink();
  ASSERT_TRUE(f.hasAICHHash);
  for (std::size_t i = 0; i < 20; ++i) EXPECT_EQ(f.aichHash[i], i + 1);
  EXPECT_EQ(f.displayName, u"\u4e2d");

  link = ParseFile(u"h=" + aich.substr(0, 24) + u"|n=%2520x%2520");
  ASSERT_NE(link, nullptr);
  EXPECT_FALSE(link->AsFileLink()->hasAICHHash);
  EXPECT_EQ(link->AsFileLink()->displayName, u" x ");  // not trimmed

  // A later value that does not decode leaves the good one whole.
  link = ParseFile(u"h=" + aich + u"|h=" + u"ZZZZZZZZ1ZZZZZZZZZZZZZZZZZZZZZZZ|H=x|hh=x|=x|h");
  ASSERT_NE(link, nullptr);
  ASSERT_TRUE(link->AsFileLink()->hasAICHHash);
  EXPECT_EQ(link->AsFileLink()->aichHash[19], 20);

  // 31 characters decode into the first 19 bytes only; the last byte keeps what it held.
  link = ParseFile(u"h=" + aich + u"|h=" + std::u16string(31, u'A'));
  ASSERT_NE(link, nullptr);
  ASSERT_TRUE(link->AsFileLink()->hasAICHHash);
  for (std::size_t i = 0; i < 19; ++i) EXPECT_EQ(link->AsFileLink()->aichHash[i], 0) << i;
  EXPECT_EQ(link->AsFileLink()->aichHash[19], 20);
  link = ParseFile(u"h=" + std::u16string(31, u'7'));
  ASSERT_NE(link, nullptr);
  ASSERT_TRUE(link->AsFileLink()->hasAICHHash);
  EXPECT_EQ(link->AsFileLink()->aichHash[18], 0xFF);
  EXPECT_EQ(link->AsFileLink()->aichHash[19], 0);
}

TEST(FileLink, UrlSourcesComeBeforeNamedSources) {
  const auto link = ParseFile(u"s=http://web.example.com/f.avi|s=|s=nohost|s=mailto:a@b|n=x|s=ftp://u:p@ftp.example/x",
                              u"sources,peer:4662");
  ASSERT_NE(link, nullptr);
  const auto& hosts = link->AsFileLink()->unresolvedHosts;
  ASSERT_EQ(hosts.size(), 3u);
  EXPECT_EQ(hosts[0].hostName, "web.example.com");
  EXPECT_EQ(hosts[0].port, 0);
  EXPECT_EQ(hosts[0].url, u"http://web.example.com/f.avi");
  EXPECT_EQ(hosts[1].hostName, "ftp.example");
  EXPECT_EQ(hosts[2].hostName, "peer");
  EXPECT_EQ(hosts[2].port, 4662);
  EXPECT_EQ(hosts[2].url, u"");
}

TEST(FileLink, ReadsSourceEntries) {
  const auto link = ParseFile(u"", u"sources,1.2.3.4:80,peer:80,1.2.3.0:80,5.6.7.8:0,9.9.9.9");
  ASSERT_NE(link, nullptr);
  const CMivraFileLink& f = *link->AsFileLink();
  ASSERT_NE(f.sources, nullptr);
  EXPECT_EQ(f.sources->GetPosition(), 0u);
  EXPECT_EQ(Bytes(f.sources.get()), (std::vector<std::uint8_t>{1, 0, 1, 2, 3, 4, 80, 0, 0, 0, 0, 0, 0, 0}));
  ASSERT_EQ(f.unresolvedHosts.size(), 1u);
  EXPECT_EQ(f.unresolvedHosts[0].hostName, "peer");
  EXPECT_EQ(f.unresolvedHosts[0].port, 80);
}

TEST(FileLink, SkipsBadSourceEntries) {
  struct SCase {
    std::u16string sources;
    std::size_t records;
    std::size_t hosts;
  };
  const std::u16string longHost(513, u'h');
  const SCase cases[] = {
      {u"sources", 0, 0},
      {u"sources,", 0, 0},
      {u"no source word,1.2.3.4:80", 0, 0},
      {u"Sources,1.2.3.4:80", 0, 0},
      {u"xsourcesy1.2.3.4:80", 1, 0},  // anywhere, and any separator
      {u"sources,1.2.3.4:65535,1.2.3.4:65536,1.2.3.4:-1,1.2.3.4:x", 1, 0},
      {u"sources,1.2.3.4:4294967297", 0, 0},  // beyond 32 bits reads as the largest value
      {u"sources,1.2.3.4:-4294967295", 1, 0},  // negated modulo 2^32: port 1
      {u"sources,255.255.255.255:80", 0, 1},  // the error value: taken as a name
      {u"sources,0.0.0.0:80,10.0.0.0:80", 0, 0},
      {u"sources,1.2.3.4 junk:80", 1, 0},
      {u"sources,1.2.3:80,0x01020304:80", 2, 0},
      {u"sources,,,1.2.3.4:80,", 1, 0},
      {u"sources," + longHost + u":80," + longHost.substr(1) + u":80", 0, 1},
      {u"sources,:80", 0, 1},
      {u"sources,1.2.3.4:80|/|5.6.7.8:81", 1, 0},  // "/" fields end the source part
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.sources.begin(), c.sources.end()));
    const auto link = ParseFile(u"", c.sources);
    ASSERT_NE(link, nullptr);
    const CMivraFileLink& f = *link->AsFileLink();
    if (c.records == 0) {
      EXPECT_EQ(f.sources, nullptr);
    } else {
      ASSERT_NE(f.sources, nullptr);
      EXPECT_EQ(f.sources->GetLength(), 2 + 12 * c.records);
      EXPECT_EQ(Bytes(f.sources.get())[0], c.records);
    }
    EXPECT_EQ(f.unresolvedHosts.size(), c.hosts);
  }
}

TEST(FileLink, SourceDateDecidesWhetherSourcesCount) {
  struct SCase {
    std::u16string sources;
    CFixedClock now;
    bool kept;
  };
  const SCase cases[] = {
      {u"sources@991231,1.2.3.4:80", CFixedClock::At(2026, 1, 1), true},
      {u"sources@991231,1.2.3.4:80", CFixedClock::At(2099, 12, 30, 23, 59, 59), true},
      {u"sources@991231,1.2.3.4:80", CFixedClock::At(2099, 12, 31), false},
      {u"sources@000101,1.2.3.4:80", CFixedClock::At(2026, 1, 1), false},
      {u"sources@991331,1.2.3.4:80", CFixedClock::At(2026, 1, 1), false},  // month 13
      {u"sources@990230,1.2.3.4:80", CFixedClock::At(2026, 1, 1), false},
      {u"sources@960229,1.2.3.4:80", CFixedClock::At(2026, 1, 1), true},
      {u"sources@970229,1.2.3.4:80", CFixedClock::At(2026, 1, 1), false},
      {u"sources@990100,1.2.3.4:80", CFixedClock::At(2026, 1, 1), false},
      {u"sources@9912311.2.3.4:80", CFixedClock::At(2026, 1, 1), false},  // the "1" is skipped
      // Past 2038, on the machine's own calendar.
      {u"sources@991231,1.2.3.4:80", CFixedClock::OnMachineCalendarAt(2026, 1, 1), true},
      {u"sources@400101,1.2.3.4:80", CFixedClock::OnMachineCalendarAt(2039, 12, 31, 23, 59, 59), true},
      {u"sources@400101,1.2.3.4:80", CFixedClock::OnMachineCalendarAt(2040, 1, 1), false},
      {u"sources@99123,,1.2.3.4:80", CFixedClock::At(2026, 1, 1), true},  // "3," reads as 3
      {u"sources@991231", CFixedClock::At(2026, 1, 1), false},  // too short for a date
      {u"sources@1.2.3.4:80", CFixedClock::At(2026, 1, 1), false},  // "1.2.3." reads as 2001-02-03
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.sources.begin(), c.sources.end()));
    const auto link = ParseFile(u"", c.sources, c.now);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->AsFileLink()->sources != nullptr, c.kept);
  }
  // Too short for a date, the "@" is the separator that is skipped.
  const auto undated = ParseFile(u"", u"sources@h:80");
  ASSERT_NE(undated, nullptr);
  ASSERT_EQ(undated->AsFileLink()->unresolvedHosts.size(), 1u);
  EXPECT_EQ(undated->AsFileLink()->unresolvedHosts[0].hostName, "h");
}

TEST(FileLink, HoldsAtMost32767Sources) {
  std::u16string sources = u"sources";
  for (int i = 0; i < 40000; ++i) {
    sources += u"," + U16(std::to_string(1 + i / 65536 % 256) + "." + std::to_string(i / 256 % 256) + "." +
                          std::to_string(i % 256) + ".7:4662");
  }
  const auto link = ParseFile(u"", sources);
  ASSERT_NE(link, nullptr);
  const CSafeMemFile* stream = link->AsFileLink()->sources.get();
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->GetLength(), 2u + 12u * 32767u);
  const auto bytes = Bytes(stream);
  EXPECT_EQ(bytes[0] | bytes[1] << 8, 32767);
}

}  // namespace

namespace {

// Run a second time under Wine with the Chinese locale, where the ANSI code page is 936.
TEST(FileLink, NarrowTextFollowsTheAnsiCodePage) {
  const auto link = ParseFile(u"s=http://\u4e2d.cn/x", u"sources,\u4e2d.cn:80");
  const auto gbkName = Parse(u"mivra://|file|%D6%D0|1|" + kHash + u"|/");  // no UTF-8: read as ANSI
  ASSERT_NE(link, nullptr);
  ASSERT_NE(gbkName, nullptr);
  const auto& hosts = link->AsFileLink()->unresolvedHosts;
  ASSERT_EQ(hosts.size(), 2u);
  if (AnsiCodePage() == 936) {
    EXPECT_EQ(hosts[0].hostName, "\xd6\xd0.cn");
    EXPECT_EQ(hosts[1].hostName, "\xd6\xd0.cn");
    EXPECT_EQ(gbkName->AsFileLink()->name, u"\u4e2d");
  } else {
    ASSERT_EQ(AnsiCodePage(), 1252u);
    EXPECT_EQ(hosts[0].hostName, "?.cn");
    EXPECT_EQ(hosts[1].hostName, "?.cn");
    EXPECT_EQ(gbkName->AsFileLink()->name, u"\u00d6\u00d0");
  }
}

}  // namespace

}  // namespace pellorin
