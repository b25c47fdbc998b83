#include "cleanup/free_space.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/cleanup/cleanup_fakes.h"

namespace pellorin {

namespace {

constexpr std::uint64_t kGiB = 1073741824ull;

std::optional<std::uint64_t> ThresholdOf(std::u16string_view text) {
  return ThresholdBytes(ClampCleanSpace(ParseCleanSpace(text)));
}

TEST(FreeSpace, ThresholdFromSettingText) {
  struct Case {
    std::u16string text;
    std::optional<std::uint64_t> bytes;
  };
  const Case cases[] = {
      {u"1.5", 1610612736ull},
      {u"2.1", 2254857728ull},  // 2.1 as a float is 2.0999999046..., not 2.1
      {u"0.5", 1610612736ull},  // below the minimum
      {u"-5", 1610612736ull},
      {u"abc", 1610612736ull},  // no number reads 0
      {u"", 1610612736ull},
      {u".", 1610612736ull},
      {u"3", 3 * kGiB},
      {u"  \t3.0", 3 * kGiB},
      {u"+4", 4 * kGiB},
      {u"2.5GB", 2684354560ull},  // reading stops at the first character that does not fit
      {u"1e1", 10 * kGiB},
      {u"1e", kGiB * 3 / 2},      // an exponent without digits is not part of the number
      {u"1.5e+0x", 1610612736ull},
      {u"2,5", 2 * kGiB},         // the C locale's decimal point is '.'
      {u"7\0" u"9", 7 * kGiB},    // the text ends at its first NUL
      {u"inf", 1610612736ull},    // no spelled-out infinities
      {u"0x10", 1610612736ull},   // nor hexadecimal: 0, then 'x' ends the number
      {u"8589934080", 9223371487098961920ull},  // the largest float below 2^33 GiB
      {u"8589934591", std::nullopt},  // rounds up to 2^33 as a float: 2^63 bytes is beyond 64 signed bits
      {u"1e400", std::nullopt},       // beyond even a double
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ThresholdOf(c.text), c.bytes) << std::string(c.text.begin(), c.text.end());
  }
}

TEST(FreeSpace, DriveRootOfTempDir) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"D:\\Downloads\\Temp", u"D:\\"},
      {u"d:", u"d:\\"},
      {u"C:relative\\x", u"C:\\"},
      {u"\\\\server\\share\\Temp", u"\\"},  // a network share holds no ':'
      {u"Temp", u"\\"},
      {u"", u"\\"},
      {u"ab:cd:ef", u"ab:\\"},  // up to the first ':', whatever precedes it
  };
  for (const auto& [dir, root] : cases) EXPECT_EQ(TempDriveRoot(dir), root);
}

struct SpaceCase {
  const char* label;
  std::u16string cleanSpace;
  bool diskWorks;
  std::uint64_t freeBytes;
  bool low;
};

TEST(FreeSpace, LowOnlyBelowThreshold) {
  const SpaceCase cases[] = {
      {"one byte short", u"2.1", true, 2254857727ull, true},
      {"exactly the threshold", u"2.1", true, 2254857728ull, false},
      {"the double 2.1 would say low", u"2.1", true, 2254857729ull, false},
      {"default setting", u"", true, 1610612735ull, true},
      {"empty disk, threshold beyond range", u"1e30", true, UINT64_MAX, true},
      {"disk cannot be read", u"1e30", false, 0, false},
      {"plenty of space", u"1.5", true, 50 * kGiB, false},
  };
  for (const SpaceCase& c : cases) {
    SFakeWorld world;
    if (!c.cleanSpace.empty()) world.settings.values[u"CleanSpace"] = c.cleanSpace;
    world.settings.values[u"TempDir"] = u"E:\\Pellorin\\Temp";
    world.disk.works = c.diskWorks;
    world.disk.freeBytes = c.freeBytes;
    EXPECT_EQ(IsFreeSpaceLow(world.Env()), c.low) << c.label;
    ASSERT_EQ(world.disk.roots.size(), 1u);
    EXPECT_EQ(world.disk.roots[0], u"E:\\") << c.label;
  }
}

TEST(FreeSpace, EmptyTempDirAsksForTheCurrentDrive) {
  SFakeWorld world;
  world.disk.freeBytes = 0;
  EXPECT_TRUE(IsFreeSpaceLow(world.Env()));
  EXPECT_EQ(world.disk.roots, std::vector<std::u16string>{u"\\"});
}

// A text that fills the profile buffer, or comes within the one character a closing quote
// takes of it, may be the start of a longer one and name another folder.
TEST(FreeSpace, TempDirStates) {
  CFakeSettings settings;
  const struct {
    const char* label;
    bool located;
    std::size_t length;
    ETempDirState state;
  } cases[] = {
      {"no settings file", false, 5, ETempDirState::NoSettings},
      {"empty", true, 0, ETempDirState::Empty},
      {"a short folder", true, 5, ETempDirState::Set},
      {"the longest whole one", true, kSettingsTextCapacity - 3, ETempDirState::Set},
      {"one short of filling the buffer", true, kSettingsTextCapacity - 2, ETempDirState::Cut},
      {"filling the buffer", true, kSettingsTextCapacity - 1, ETempDirState::Cut},
  };
  for (const auto& c : cases) {
    settings.located = c.located;
    EXPECT_EQ(TempDirStateOf(settings, std::u16string(c.length, u't')), c.state) << c.label;
  }
}

}  // namespace

}  // namespace pellorin
