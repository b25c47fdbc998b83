#include "cleanup/free_space.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace pellorin {

namespace {

bool IsCBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The longest prefix that reads as a decimal number, in ASCII; empty when there is none.
// Spelled-out infinities, NaNs and hexadecimal forms are not numbers here.
std::string DecimalPrefix(std::u16string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsCBlank(text[i])) ++i;
  std::string out;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) out.push_back(static_cast<char>(text[i++]));
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) out.push_back(static_cast<char>(text[i++])), ++digits;
  if (i < text.size() && text[i] == u'.') {
    out.push_back('.');
    ++i;
    while (i < text.size() && IsDigit(text[i])) out.push_back(static_cast<char>(text[i++])), ++digits;
  }
  if (digits == 0) return {};
  if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < text.size() && (text[j] == u'+' || text[j] == u'-')) exponent.push_back(static_cast<char>(text[j++]));
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j])) exponent.push_back(static_cast<char>(text[j++]));
      out += exponent;
    }
  }
  return out;
}

}  // namespace

float ParseCleanSpace(std::u16string_view text) {
  text = text.substr(0, text.find(u'\0'));
  const std::string number = DecimalPrefix(text);
  if (number.empty()) return 0.0f;
  // Neither program sets a locale, so strtod reads '.' as the decimal point; it rounds
  // correctly and gives +-HUGE_VAL beyond the double range.
  const double value = std::strtod(number.c_str(), nullptr);
  // Beyond the float range the conversion gives an infinity, which the threshold rule handles.
  if (value > FLT_MAX) return std::numeric_limits<float>::infinity();
  if (value < -FLT_MAX) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

float ClampCleanSpace(float gigabytes) { return gigabytes < 1.5f ? 1.5f : gigabytes; }

std::optional<std::uint64_t> ThresholdBytes(float gigabytes) {
  const double bytes = static_cast<double>(gigabytes) * 1024.0 * 1024.0 * 1024.0;
  if (!(bytes < 9223372036854775808.0)) return std::nullopt;
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(bytes));
}

std::u16string TempDriveRoot(std::u16string_view tempDir) {
  tempDir = tempDir.substr(0, tempDir.find(u'\0'));
  const std::size_t colon = tempDir.find(u':');
  if (colon == std::u16string_view::npos) return u"\\";
  return std::u16string(tempDir.substr(0, colon + 1)) + u"\\";
}

ETempDirState TempDirStateOf(const ISettingsFile& settings, const std::u16string& tempDir) {
  if (!settings.Located()) return ETempDirState::NoSettings;
  if (tempDir.empty()) return ETempDirState::Empty;
  // The profile functions cut a longer text to what the buffer holds, without a word. A quoted
  // text one character too long for it loses its last character together with the closing
  // quote and comes back one short of filling it: both may be cut ones.
  if (tempDir.size() + 2 >= kSettingsTextCapacity) return ETempDirState::Cut;
  return ETempDirState::Set;
}

const char* TempDirStateName(ETempDirState state) {
  switch (state) {
    case ETempDirState::Set: return "set";
    case ETempDirState::Empty: return "empty";
    case ETempDirState::Cut: return "cut";
    case ETempDirState::NoSettings: return "noSettings";
  }
  return "?";
}

bool IsFreeSpaceLow(const SCleanupEnv& env, SFreeSpaceCheck* check) {
  SFreeSpaceCheck local;
  SFreeSpaceCheck& c = check != nullptr ? *check : local;
  c.cleanSpaceText = env.settings.ReadText(kSettingsSection, kCleanSpaceKey, u"1.5", kSettingsTextCapacity);
  c.gigabytes = ClampCleanSpace(ParseCleanSpace(c.cleanSpaceText));
  c.thresholdBytes = ThresholdBytes(c.gigabytes);
  c.tempDir = env.settings.ReadText(kSettingsSection, kTempDirKey, u"", kSettingsTextCapacity);
  c.tempDirState = TempDirStateOf(env.settings, c.tempDir);
  c.driveRoot = TempDriveRoot(c.tempDir);
  std::uint64_t freeBytes = 0;
  if (env.disk.TotalFreeBytes(c.driveRoot, &freeBytes)) c.freeBytes = freeBytes;
  c.low = c.freeBytes && (!c.thresholdBytes || *c.freeBytes < *c.thresholdBytes);
  return c.low;
}

}  // namespace pellorin
