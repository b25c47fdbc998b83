// Differential fuzzing of the protection matcher against the plain loop it replaces, and of the
// free-space setting's parsing. Input: UTF-16LE units split at line feeds into texts; the first
// byte says how many of them are names, the rest are candidate paths.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cleanup/free_space.h"
#include "cleanup/protection_matcher.h"
#include "tests/cleanup/reference_matching.h"

using namespace pellorin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t nameCount = data[0];
  std::vector<std::u16string> texts(1);
  for (std::size_t i = 1; i + 1 < size; i += 2) {
    const char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (unit == u'\n') texts.emplace_back();
    else texts.back().push_back(unit);
  }
  const std::size_t split = nameCount < texts.size() ? nameCount : texts.size();
  const std::vector<std::u16string> names(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(split));
  const std::vector<std::u16string> paths(texts.begin() + static_cast<std::ptrdiff_t>(split), texts.end());

  if (MatcherSelectForDeletion(paths, names) != ReferenceSelectForDeletion(paths, names)) std::abort();
  const CProtectionMatcher matcher(names);
  for (const std::u16string& path : paths) {
    if (matcher.FirstProtectingName(path) != ReferenceFirstProtectingName(path, names)) std::abort();
  }
  for (const std::u16string& text : texts) ThresholdBytes(ClampCleanSpace(ParseCleanSpace(text)));
  return 0;
}
