#include "links/server_link.h"

#include <gtest/gtest.h>

#include "links/link_errors.h"
#include "tests/links/link_test_support.h"

namespace pellorin {

namespace {

TEST(ServerLink, ReadsPortLikeTheRuntime) {
  struct SCase {
    std::u16string port;
    int value;  // -1: "bad port"
  };
  const SCase cases[] = {
      {u"466", 466},     {u"0080", 80},        {u"65535", 65535},    {u"0", 0},  {u"abc", 0},
      {u" +21x", 21},    {u"65536", -1},       {u"-1", -1},          {u"-0", 0}, {u"99999999999", -1},
      {u"-4294967295", 1},  // negated in 32 bits
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.port.begin(), c.port.end()));
    const auto link = Parse(u"ed2k://|server|10.0.0.1|" + c.port + u"|/");
    if (c.value < 0) {
      EXPECT_EQ(link, nullptr);
      EXPECT_THROW(CMivraServerLink(u"h", c.port), LinkError);
      continue;
    }
    ASSERT_NE(link, nullptr);
    const CMivraServerLink& server = *link->AsServerLink();
    EXPECT_EQ(server.port, c.value);
    EXPECT_EQ(server.address, u"10.0.0.1");
    EXPECT_EQ(server.description, u"Server 10.0.0.1:" + c.port);
  }
}

}  // namespace

}  // namespace pellorin
