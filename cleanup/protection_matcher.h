// Which candidates a task still refers to: a candidate is protected when the folded text of
// any protected name occurs anywhere in the folded text of its whole path.
//
// Folding turns 'A'..'Z' into 'a'..'z' and leaves every other code unit alone; both texts end
// at their first NUL. An empty name occurs in every path, so it protects every candidate.
//
// All names go into one automaton that is run once over each path, so the work grows with the
// total length of paths and names rather than with their product.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pellorin {

std::u16string FoldForMatching(std::u16string_view text);

class CProtectionMatcher {
 public:
  explicit CProtectionMatcher(const std::vector<std::u16string>& names);

  // The position in the name list of the first name that occurs in `path`, or -1: a path
  // with any name in it is protected, and the plan records which name kept it.
  int FirstProtectingName(std::u16string_view path) const;

 private:
  static constexpr std::int32_t kNone = INT32_MAX;

  std::int32_t Child(std::int32_t node, char16_t c) const;
  void LinkFailures();
  template <typename Visit>
  void Run(std::u16string_view path, Visit visit) const;

  // The trie in breadth-first order: a node's children are the consecutive nodes from
  // childBegin_, sorted by their label, so a lookup reads a few neighbouring entries.
  std::vector<std::int32_t> childBegin_;
  std::vector<std::int32_t> childCount_;
  std::vector<char16_t> label_;
  std::vector<std::int32_t> rootChild_;  // the root's children by code unit: most steps start there
  std::vector<std::int32_t> failure_;    // the longest proper suffix that is also a node
  std::vector<std::int32_t> firstName_;  // the lowest name index ending here or at a suffix node
  std::int32_t firstEmptyName_ = kNone;
};

}  // namespace pellorin
