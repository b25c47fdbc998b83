// Is the drive of the temporary folder short of space?
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cleanup/cleanup_env.h"

namespace pellorin {

// "CleanSpace" text to gigabytes: the C library's reading of a decimal number (leading blanks,
// sign, digits, fraction, exponent; no number reads 0), kept in a 32-bit float.
float ParseCleanSpace(std::u16string_view text);
// Gigabytes below 1.5 become 1.5.
float ClampCleanSpace(float gigabytes);
// The threshold in bytes, trunc(gigabytes x 1024^3) in double precision; none when it lies
// beyond a signed 64-bit integer, which makes every drive count as short of space.
std::optional<std::uint64_t> ThresholdBytes(float gigabytes);
// The drive root that "TempDir" lies on: up to its first ':' plus '\', else "\" (the current
// drive, which is what a network share or a relative folder gets).
std::u16string TempDriveRoot(std::u16string_view tempDir);

// What "TempDir" gives the cleanup.
enum class ETempDirState {
  Set,         // a folder to list
  Empty,       // no "TempDir": nothing to clean
  Cut,         // it filled the profile buffer, or came within the one character a closing
               // quote takes of it: the text may be the start of a longer one, and name
               // another folder
  NoSettings,  // the settings file could not be located (the program's own path came back cut)
};
// NoSettings without a settings file, Empty without a text, Cut for a text of
// kSettingsTextCapacity - 2 characters or more (it filled the buffer, or a quoted one came back
// one short of it), else Set. Only a Set folder is ever listed.
ETempDirState TempDirStateOf(const ISettingsFile& settings, const std::u16string& tempDir);
const char* TempDirStateName(ETempDirState state);

// What the free-space test read and found.
struct SFreeSpaceCheck {
  std::u16string cleanSpaceText;                // as read, default "1.5"
  float gigabytes = 0;                          // parsed and clamped
  std::optional<std::uint64_t> thresholdBytes;  // none: beyond range, every drive is short
  std::u16string tempDir;                       // "TempDir" as read
  ETempDirState tempDirState = ETempDirState::Empty;
  std::u16string driveRoot;                     // the root asked for its free space
  std::optional<std::uint64_t> freeBytes;       // none: the system could not tell
  bool low = false;
};

// Reads "CleanSpace" and "TempDir" and asks for the free bytes: true when they are below the
// threshold; equal is not enough. A drive whose free space cannot be read counts as not short:
// without a figure there is no reason to delete anything. A cut "TempDir" still names its
// drive rightly, so it takes part here; it is never listed. *check gets what was read.
bool IsFreeSpaceLow(const SCleanupEnv& env, SFreeSpaceCheck* check = nullptr);

}  // namespace pellorin
