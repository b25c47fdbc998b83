#include "platform/text/registry_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pellorin {

namespace {
std::vector<unsigned char> Bytes(std::u16string_view units) {
  std::vector<unsigned char> out;
  for (char16_t c : units) {
    out.push_back(static_cast<unsigned char>(c & 0xFF));
    out.push_back(static_cast<unsigned char>(c >> 8));
  }
  return out;
}
}  // namespace

TEST(RegistryText, OnlyTerminatedTextsThatFitAreUsable) {
  struct SCase {
    const char* name;
    std::uint32_t type;
    std::u16string units;  // as stored, terminating NUL included where there is one
    std::size_t dropBytes;
    std::u16string want;
  };
  const std::u16string full(259, u'f');
  const SCase cases[] = {
      {"plain text", kRegistryTypeText, std::u16string(u"C:\\Data\0", 8), 0, u"C:\\Data"},
      {"references stay", kRegistryTypeExpandText, std::u16string(u"%APPDATA%\\x\0", 12), 0, u"%APPDATA%\\x"},
      {"just the NUL", kRegistryTypeText, std::u16string(u"\0", 1), 0, u""},
      {"ends at the first NUL", kRegistryTypeText, std::u16string(u"ab\0cd\0", 6), 0, u"ab"},
      {"259 characters fit", kRegistryTypeText, full + u'\0', 0, full},
      {"260 characters do not", kRegistryTypeText, full + u"g" + u'\0', 0, u""},
      {"no terminating NUL", kRegistryTypeText, u"C:\\Data", 0, u""},
      {"odd byte count", kRegistryTypeText, std::u16string(u"ab\0", 3), 1, u""},
      {"binary", 3, std::u16string(u"ab\0", 3), 0, u""},
      {"multi-string", 7, std::u16string(u"ab\0\0", 4), 0, u""},
      {"no bytes", kRegistryTypeText, u"", 0, u""},
  };
  for (const SCase& c : cases) {
    std::vector<unsigned char> bytes = Bytes(c.units);
    bytes.resize(bytes.size() - c.dropBytes);
    EXPECT_EQ(TextFromRegistryValue(c.type, bytes.data(), bytes.size(), 260), c.want) << c.name;
  }
}

}  // namespace pellorin
