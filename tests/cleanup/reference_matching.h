// The plain loop of the matching rule, kept as the reference for the fast matcher: fold each
// path, fold each name, look for it as a substring; collect the protected positions, sort them
// in descending order and remove them one by one.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "cleanup/protection_matcher.h"

namespace pellorin {

inline std::u16string ReferenceFold(const std::u16string& text) {
  std::u16string folded = text.substr(0, text.find(u'\0'));
  for (char16_t& c : folded) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  }
  return folded;
}

inline std::vector<std::u16string> ReferenceSelectForDeletion(const std::vector<std::u16string>& candidates,
                                                              const std::vector<std::u16string>& names) {
  std::vector<int> protectedIndices;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const std::u16string path = ReferenceFold(candidates[i]);
    for (const std::u16string& name : names) {
      if (path.find(ReferenceFold(name)) != std::u16string::npos) {
        protectedIndices.push_back(static_cast<int>(i));
        break;
      }
    }
  }
  std::sort(protectedIndices.begin(), protectedIndices.end(), std::greater<int>());
  std::vector<std::u16string> remaining = candidates;
  for (int index : protectedIndices) remaining.erase(remaining.begin() + index);
  return remaining;
}

// The first name in list order that occurs in the path, or -1.
inline int ReferenceFirstProtectingName(const std::u16string& candidate, const std::vector<std::u16string>& names) {
  const std::u16string path = ReferenceFold(candidate);
  for (std::size_t j = 0; j < names.size(); ++j) {
    if (path.find(ReferenceFold(names[j])) != std::u16string::npos) return static_cast<int>(j);
  }
  return -1;
}

// What the pass keeps for deletion with the automaton: every candidate in which no name occurs,
// in list order. Compared with ReferenceSelectForDeletion by the tests, the fuzzer and the benchmark.
inline std::vector<std::u16string> MatcherSelectForDeletion(const std::vector<std::u16string>& candidates,
                                                            const std::vector<std::u16string>& names) {
  std::vector<std::u16string> doomed;
  const CProtectionMatcher matcher(names);
  for (const std::u16string& path : candidates) {
    if (matcher.FirstProtectingName(path) < 0) doomed.push_back(path);
  }
  return doomed;
}

}  // namespace pellorin
