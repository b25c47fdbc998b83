#include "platform/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/temp_folder.h"

namespace pellorin {

namespace {

namespace fs = std::filesystem;

std::string Utf16Le(std::u16string_view text) {
  std::string bytes;
  for (char16_t c : text) bytes += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  return bytes;
}

class SettingsFileTest : public ::testing::Test {
 protected:
  std::u16string Write(const std::string& bytes) {
    const fs::path path = dir_.path() / "preferences.ini";
    std::ofstream(path, std::ios::binary) << bytes;
    return path.u16string();
  }

  CTempFolder dir_;
};

TEST_F(SettingsFileTest, ReadsLikeTheProfileFunctions) {
  const std::string longValue(300, 'x');
  const auto settings = OpenSettingsFile(Write(
      "[Other]\r\nCleanTime=99\r\nTempDir=wrong\r\n"
      "[ormel]\r\n"
      "  CleanTime = -5  \r\n"
      "CleanSpace=\"2.1\"\r\n"
      "TempDir=  C:\\Temp\\Pellorin  \r\n"
      "Long=" + longValue + "\r\n"
      "Empty=\r\n"
      "Word=abc\r\n"
      "Digits=42days\r\n"));
  EXPECT_EQ(settings->ReadInt(u"Ormel", u"CleanTime", 10), -5);
  EXPECT_EQ(settings->ReadInt(u"Ormel", u"Missing", 10), 10);
  EXPECT_EQ(settings->ReadInt(u"Ormel", u"Empty", 10), 10);
  EXPECT_EQ(settings->ReadInt(u"Ormel", u"Word", 10), 0);
  EXPECT_EQ(settings->ReadInt(u"Ormel", u"Digits", 10), 42);
  EXPECT_EQ(settings->ReadText(u"Ormel", u"CleanSpace", u"1.5", 260), u"2.1");
  EXPECT_EQ(settings->ReadText(u"Ormel", u"TempDir", u"", 260), u"C:\\Temp\\Pellorin");
  EXPECT_EQ(settings->ReadText(u"Ormel", u"Missing", u"1.5", 260), u"1.5");
  EXPECT_EQ(settings->ReadText(u"Ormel", u"Long", u"", 260), std::u16string(259, u'x'));
  EXPECT_EQ(settings->ReadText(u"Nowhere", u"TempDir", u"", 260), u"");
}

// A quoted value whose closing quote just fails to fit the buffer comes back one character
// short, without a sign: 259 characters read into 260 give 258, which can name another
// folder. A buffer larger than the value reads it whole.
TEST_F(SettingsFileTest, AQuotedValueOneTooLongLosesItsLastCharacter) {
  const std::string value = "C:\\" + std::string(256, 'a');
  const auto settings = OpenSettingsFile(Write("[Ormel]\r\nTempDir=\"" + value + "\"\r\nPlain=" + value + "\r\n"));
  const std::u16string whole(value.begin(), value.end());
  EXPECT_EQ(settings->ReadText(u"Ormel", u"TempDir", u"", 260), whole.substr(0, 258));
  EXPECT_EQ(settings->ReadText(u"Ormel", u"TempDir", u"", 261), whole);
  EXPECT_EQ(settings->ReadText(u"Ormel", u"TempDir", u"", 32768), whole);
  EXPECT_EQ(settings->ReadText(u"Ormel", u"TempDir", u"", 259), whole.substr(0, 258));  // fills it
  EXPECT_EQ(settings->ReadText(u"Ormel", u"Plain", u"", 260), whole);
}

// Without a byte-order mark the profile functions read the ANSI code page (Windows-1252 here,
// and natively), with a UTF-16LE or UTF-8 one that encoding.
TEST_F(SettingsFileTest, EncodingFollowsTheByteOrderMark) {
  const std::pair<std::string, std::u16string> cases[] = {
      {"[Ormel]\r\nTempDir=C:\\Caf\xE9\r\n", u"C:\\Caf\u00E9"},
      {"[Ormel]\r\nTempDir=C:\\Caf\xC3\xA9\r\n", u"C:\\Caf\u00C3\u00A9"},  // UTF-8 bytes, read as ANSI
      {"\xEF\xBB\xBF[Ormel]\r\nTempDir=C:\\Caf\xC3\xA9\r\n", u"C:\\Caf\u00E9"},
      {"\xFF\xFE" + Utf16Le(u"[Ormel]\nTempDir=\u00E9\u4E2D"), u"\u00E9\u4E2D"},
  };
  for (const auto& [bytes, tempDir] : cases) {
    EXPECT_EQ(OpenSettingsFile(Write(bytes))->ReadText(u"Ormel", u"TempDir", u"", 260), tempDir) << bytes;
  }
}

TEST_F(SettingsFileTest, MissingFileGivesDefaults) {
  const auto settings = OpenSettingsFile((dir_.path() / "absent.ini").u16string());
  EXPECT_EQ(settings->ReadInt(u"Ormel", u"CleanTime", 10), 10);
  EXPECT_EQ(settings->ReadText(u"Ormel", u"CleanSpace", u"1.5", 260), u"1.5");
}

}  // namespace

}  // namespace pellorin
