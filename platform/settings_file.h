// A private-profile settings file (the client's config\preferences.ini): read-only access by
// section and key, with the platform's own rules for defaults, trimming and buffer sizes.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace pellorin {

class ISettingsFile {
 public:
  virtual ~ISettingsFile() = default;
  // GetPrivateProfileIntW: the integer the key's text starts with; `fallback` when the file,
  // section or key is missing.
  virtual int ReadInt(const char16_t* section, const char16_t* key, int fallback) const = 0;
  // GetPrivateProfileStringW into a zeroed buffer of `capacity` characters: at most
  // capacity - 1 characters, and the text ends at its first NUL.
  virtual std::u16string ReadText(const char16_t* section, const char16_t* key, const char16_t* fallback,
                                  std::size_t capacity) const = 0;
};

// The settings file at `path`. Opening never fails: a missing file reads as all defaults.
std::unique_ptr<ISettingsFile> OpenSettingsFile(const std::u16string& path);

}  // namespace pellorin
