// quenlop-encode.exe RECIPIENT: prints the 510-character scrambled form of RECIPIENT, for the
// "recv" key of section [info] in Quenlop.ini.
#include <cstdio>
#include <string>

#include "outside/recipient_encoder.h"
#include "platform/win/win32.h"

using namespace pellorin;

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fputs("usage: quenlop-encode RECIPIENT\n"
               "Prints the scrambled form of RECIPIENT (up to 255 characters, none above U+00FF)\n"
               "for recv= in section [info] of Quenlop.ini.\n",
               stderr);
    return 2;
  }
  const auto encoded = EncodeRecipient(U(argv[1]), kEncoderScrambleStep);
  if (!encoded) {
    std::fputs("quenlop-encode: the recipient is longer than 255 characters or holds characters above U+00FF\n",
               stderr);
    return 1;
  }
  const std::string ascii(encoded->begin(), encoded->end());
  std::printf("%s\n", ascii.c_str());
  return 0;
}
