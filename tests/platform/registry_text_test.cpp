#include "platform/text/registry_text.h"

#include <gtest/gtest.h>

#include <set>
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
  using enum ERegistryTextState;
  struct SCase {
    const char* name;
    std::uint32_t type;
    std::u16string units;  // as stored, terminating NUL included where there is one
    std::size_t dropBytes;
    ERegistryTextState state;
    std::u16string want;
  };
  const std::u16string full(259, u'f');
  const SCase cases[] = {
      {"plain text", kRegistryTypeText, std::u16string(u"C:\\Data\0", 8), 0, Read, u"C:\\Data"},
      {"references stay for the caller", kRegistryTypeExpandText, std::u16string(u"%APPDATA%\\x\0", 12), 0, Read,
       u"%APPDATA%\\x"},
      {"just the NUL", kRegistryTypeText, std::u16string(u"\0", 1), 0, Read, u""},
      // Read up to the NUL, "C:\da" would name another folder, which is not there: "absent".
      {"text after a NUL", kRegistryTypeText, std::u16string(u"C:\\da\0ta\0", 9), 0, Malformed, u""},
      {"NUL padding after the text", kRegistryTypeText, std::u16string(u"ab\0\0\0", 5), 0, Read, u"ab"},
      {"259 characters fit", kRegistryTypeText, full + u'\0', 0, Read, full},
      {"260 characters do not", kRegistryTypeText, full + u"g" + u'\0', 0, TooLong, u""},
      {"no terminating NUL", kRegistryTypeText, u"C:\\Data", 0, Malformed, u""},
      {"odd byte count", kRegistryTypeText, std::u16string(u"ab\0", 3), 1, Malformed, u""},
      {"binary", 3, std::u16string(u"ab\0", 3), 0, OtherType, u""},
      {"multi-string", 7, std::u16string(u"ab\0\0", 4), 0, OtherType, u""},
      {"no bytes", kRegistryTypeText, u"", 0, Malformed, u""},
  };
  for (const SCase& c : cases) {
    std::vector<unsigned char> bytes = Bytes(c.units);
    bytes.resize(bytes.size() - c.dropBytes);
    const SRegistryText value = TextFromRegistryValue(c.type, bytes.data(), bytes.size(), 260);
    EXPECT_EQ(value.state, c.state) << c.name;
    EXPECT_EQ(value.text, c.want) << c.name;
    EXPECT_EQ(value.expandable, c.type == kRegistryTypeExpandText) << c.name;
  }
}

// The references the system's expansion would find, and whether each names a variable.
TEST(RegistryText, EveryReferenceMustNameAVariable) {
  const std::set<std::u16string> variables = {u"SystemDrive", u"APPDATA", u"x"};
  auto known = [&](const std::u16string& name) { return variables.count(name) != 0; };
  const std::pair<std::u16string, bool> cases[] = {
      {u"C:\\Data", true},
      {u"%SystemDrive%\\PData", true},
      {u"%APPDATA%\\%x%\\y", true},
      {u"%NOPE%\\PData", false},
      {u"%SystemDrive%\\%NOPE%", false},
      {u"100%", true},                  // a lone % is no reference
      {u"%%\\x", true},                 // nor is an empty name
      {u"a%b\\%SystemDrive%", false},   // "b\" is looked up first, and is no variable
      {u"%NOPE%x%", false},
  };
  for (const auto& [text, ok] : cases) {
    EXPECT_EQ(AllReferencesKnown(text, known), ok) << std::string(text.begin(), text.end());
  }
}

}  // namespace pellorin
