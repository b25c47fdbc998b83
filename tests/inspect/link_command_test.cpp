// purgelet-inspect link, run in-process on files standing in for its standard streams.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/inspect/command_run.h"

namespace pellorin {

namespace {

SCommandRun RunLink(const Args& args, const std::string& input) { return RunCommand(RunLinkCommand, args, input); }

}  // namespace

TEST(InspectLink, WritesOneJsonLinePerLinkOfEveryKind) {
  const std::string input =
      "ed2k://|serverlist|http://h/s.met|/\n"
      "ed2k://|server|h|0080|/\n"
      "mivra://|file|%C3%A9|7|0123456789abcdef0123456789ABCDEF|p=|h=AEBAGBAFAYDQQCIKBMGA2DQPCAIREEYU|n=x|"
      "s=http://w/x|/|sources,1.2.3.4:80,peer:81|/\n"
      "mivra://|url|http://a/b|n=%2522q%2522\n"
      "mivra://|torrent|n|p|f=2\n"
      "mivra://|http|ftp://h/d/a.avi\n";
  const std::string expected =
      R"({"link":{"kind":0,"text":"mivra://|serverlist|http://h/s.met|/","ed2k":"ed2k://|serverlist|http://h/s.met|/","address":"http://h/s.met"}})"
      "\n"
      R"({"link":{"kind":1,"text":"mivra://|server|h|80|/","ed2k":"ed2k://|server|h|80|/","address":"h","port":80,"description":"Server h:0080"}})"
      "\n"
      R"({"link":{"kind":2,"text":"mivra://|file|%C3%A9|7|0123456789ABCDEF0123456789ABCDEF|/","ed2k":"ed2k://|file|%C3%A9|7|0123456789ABCDEF0123456789ABCDEF|/",)"
      R"("name":"\u00e9","displayName":"x","sizeText":"7","hashText":"0123456789abcdef0123456789ABCDEF",)"
      R"("hash":"0123456789abcdef0123456789abcdef","aichHash":"0102030405060708090a0b0c0d0e0f1011121314",)"
      R"("hashset":"0123456789abcdef0123456789abcdef0000","sources":"0100010203045000000000000000",)"
      R"("unresolvedHosts":[{"hostName":"77","port":0,"url":"http://w/x"},{"hostName":"70656572","port":81,"url":""}]}})"
      "\n"
      R"({"link":{"kind":3,"text":"mivra://|url|http://a/b|/","ed2k":"ed2k://|url|http://a/b|/","url":"http://a/b","name":"\"q\""}})"
      "\n"
      R"({"link":{"kind":4,"text":"mivra://|torrent|n|p|/","ed2k":null,"name":"n","path":"p","fileSelectionText":"2","fileSelection":"001"}})"
      "\n"
      R"({"link":{"kind":5,"text":"mivra://|xtp|ftp://h/d/a.avi|/","ed2k":null,"url":"ftp://h/d/a.avi","fileName":"a.avi"}})"
      "\n";
  const SCommandRun run = RunLink({}, input);
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, expected);
  EXPECT_EQ(run.err, "");
}

TEST(InspectLink, OnlyLineFeedEndsALineAndBadUtf8IsReported) {
  const std::string input = std::string("mivra://|xtp|\xe4\xb8\xad\r\n") +  // CR kept in the url
                            "\n"                                            // empty: no link
                            "\x80\n"                                        // lone continuation byte
                            "\xc0\x80\n"                                    // overlong
                            "\xed\xa0\x80\n"                                // encoded surrogate
                            "\xf4\x90\x80\x80\n"                            // above U+10FFFF
                            "\xe4\xb8\n"                                    // cut off
                            "mivra://|xtp|\xf0\x9f\x98\x80";                // last line, no line feed
  const std::string expected =
      R"({"link":{"kind":5,"text":"mivra://|xtp|\u4e2d\r|/","ed2k":null,"url":"\u4e2d\r","fileName":""}})"
      "\n"
      R"({"link":null})"
      "\n"
      R"({"error":"bad input"})"
      "\n"
      R"({"error":"bad input"})"
      "\n"
      R"({"error":"bad input"})"
      "\n"
      R"({"error":"bad input"})"
      "\n"
      R"({"error":"bad input"})"
      "\n"
      R"({"link":{"kind":5,"text":"mivra://|xtp|\ud83d\ude00|/","ed2k":null,"url":"\ud83d\ude00","fileName":""}})"
      "\n";
  EXPECT_EQ(RunLink({}, input).out, expected);
  EXPECT_EQ(RunLink({}, "").out, "");
}

TEST(InspectLink, Utf16HexGivesAnyCodeUnit) {
  // "mivra://|xtp|" then a lone surrogate, "%00" (decoded inside the link) and "b".
  std::string link;
  for (char c : std::string("mivra://|xtp|")) {
    char unit[5];
    std::snprintf(unit, sizeof unit, "%04X", static_cast<unsigned>(c));
    link += unit;
  }
  const std::string input = link + "d800002500300030" + "0062\n" +
                            "006D0069\n"     // "mi": no link
                            "0041004\n"      // not four digits a unit
                            "00g1\n" +       // not hexadecimal
                            link + "0000" + "0062\n";  // the factory reads up to U+0000
  const std::string expected =
      // Text with a lone surrogate: readable with U+FFFD, and exact as its code units.
      R"({"link":{"kind":5,"text":{"text":"mivra://|xtp|\ufffd\u0000b|/","utf16":"006d0069007600720061003a002f002f007c)"
      R"(007800740070007cd80000000062007c002f"},)"
      R"("ed2k":null,"url":{"text":"\ufffd\u0000b","utf16":"d80000000062"},"fileName":""}})"
      "\n"
      R"({"link":null})"
      "\n"
      R"({"error":"bad input"})"
      "\n"
      R"({"error":"bad input"})"
      "\n"
      R"({"link":null})"
      "\n";
  const SCommandRun run = RunLink({u"--utf16-hex"}, input);
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, expected);
}

TEST(InspectLink, RejectsUnknownArguments) {
  for (const Args& args : {Args{u"--utf8"}, Args{u"--utf16-hex", u"--utf16-hex"}, Args{u"x"}}) {
    const SCommandRun run = RunLink(args, "mivra://|xtp|x\n");
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, "");
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1);
  }
}

}  // namespace pellorin
