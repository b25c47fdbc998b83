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
  // False for the stand-in of a settings file nobody could locate: every read gives its
  // fallback, and the caller knows the defaults are not the client's word.
  virtual bool Located() const { return true; }
};

// The settings file at `path`. Opening never fails: a missing file reads as all defaults.
std::unique_ptr<ISettingsFile> OpenSettingsFile(const std::u16string& path);
// No file at all: every read gives its fallback, and Located() is false.
std::unique_ptr<ISettingsFile> NoSettingsFile();

}  // namespace pellorin
