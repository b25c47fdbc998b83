// One table for both builds: the system's parser under Wine, ours natively.
#include "platform/ipv4_parser.h"

#include <gtest/gtest.h>

namespace pellorin {

namespace {

TEST(IPv4Parser, ReadsAddressesLikeTheSystem) {
  struct SCase {
    const char* text;
    std::uint32_t value;  // octets in dotted order from the lowest byte up
  };
  const SCase cases[] = {
      {"1.2.3.4", 0x04030201},
      {"255.255.255.254", 0xFEFFFFFF},
      {"255.255.255.255", kIPv4None},
      {"0.0.0.0", 0x00000000},
      {"1.2.3.0", 0x00030201},
      {"1.2.3", 0x03000201},  // the last part fills the remaining bytes
      {"1.2", 0x02000001},
      {"1", 0x01000000},
      {"127.1", 0x0100007F},
      {"1.2.65535", 0xFFFF0201},
      {"1.2.65536", kIPv4None},
      {"1.16777215", 0xFFFFFF01},
      {"1.16777216", kIPv4None},
      {"16777216", 0x00000001},
      {"4278190081", 0x010000FF},
      {"4294967296", kIPv4None},
      {"0x7f.1", 0x0100007F},
      {"0xA.0xb.0XC.0xd", 0x0D0C0B0A},
      {"010.0.0.1", 0x01000008},  // octal
      {"0377.0377.0377.0376", 0xFEFFFFFF},
      {"0400.1.1.1", kIPv4None},
      {"00000000001.2.3.4", 0x04030201},
      {"08", kIPv4None},
      {"1.2.3.009", kIPv4None},
      {"0x", kIPv4None},
      {"0x1g", kIPv4None},
      {"256.1.1.1", kIPv4None},
      {"1.2.3.256", kIPv4None},
      {"1.2.3.4.5", kIPv4None},
      {"1..2.3", kIPv4None},
      {"1.2.3.", kIPv4None},
      {"", kIPv4None},
      {"peer", kIPv4None},
      {"a.b.c.d", kIPv4None},
      {"+1.2.3.4", kIPv4None},
      {" 1.2.3.4", kIPv4None},  // no leading white space
      {"1.2.3.4 ", 0x04030201},  // trailing white space ends the address
      {"1.2.3.4\tjunk", 0x04030201},
      {"1.2.3.4\r", 0x04030201},
      {"1 .2.3.4", 0x01000000},
      {"1.2.3.4x", kIPv4None},
      {"1.2.3.4:80", kIPv4None},
      {"1.2.3.4,", kIPv4None},
      {"1.2.3.4\xa0", kIPv4None},
      {"99999999999999999999.1", kIPv4None},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(ParseIPv4(c.text), c.value);
  }
}

}  // namespace

}  // namespace pellorin
