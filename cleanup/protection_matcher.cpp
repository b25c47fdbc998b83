#include "cleanup/protection_matcher.h"

#include <algorithm>
#include <utility>

#include "platform/text/ascii_case.h"

namespace pellorin {

namespace {

std::u16string_view UpToNul(std::u16string_view text) { return text.substr(0, text.find(u'\0')); }

// The trie as it is first built, in creation order, before it is renumbered breadth first.
struct SDraftTrie {
  std::vector<std::int32_t> firstChild{-1}, lastChild{-1}, nextSibling{-1}, name{INT32_MAX};
  std::vector<char16_t> label{0};

  std::int32_t AddChild(std::int32_t parent, char16_t c) {
    const auto node = static_cast<std::int32_t>(label.size());
    firstChild.push_back(-1);
    lastChild.push_back(-1);
    nextSibling.push_back(-1);
    name.push_back(INT32_MAX);
    label.push_back(c);
    if (lastChild[parent] < 0) firstChild[parent] = node;
    else nextSibling[lastChild[parent]] = node;
    lastChild[parent] = node;
    return node;
  }
};

}  // namespace

std::u16string FoldForMatching(std::u16string_view text) {
  text = UpToNul(text);
  std::u16string folded(text);
  for (char16_t& c : folded) c = FoldAsciiCase(c);
  return folded;
}

CProtectionMatcher::CProtectionMatcher(const std::vector<std::u16string>& names) {
  std::vector<std::pair<std::u16string, std::int32_t>> folded;
  folded.reserve(names.size());
  for (std::size_t j = 0; j < names.size(); ++j) {
    const auto index = static_cast<std::int32_t>(std::min<std::size_t>(j, kNone - 1));
    std::u16string name = FoldForMatching(names[j]);
    if (name.empty()) firstEmptyName_ = std::min(firstEmptyName_, index);
    else folded.emplace_back(std::move(name), index);
  }
  // In sorted order every name shares its whole common prefix with the one before, so the trie
  // grows without a single lookup, and each node's children arrive sorted by label.
  std::sort(folded.begin(), folded.end());
  SDraftTrie draft;
  std::vector<std::int32_t> pathNodes{0};  // the nodes of the previous name's prefixes
  const std::u16string* previous = nullptr;
  for (const auto& [name, index] : folded) {
    std::size_t common = 0;
    if (previous) {
      const std::size_t limit = std::min(previous->size(), name.size());
      while (common < limit && (*previous)[common] == name[common]) ++common;
    }
    pathNodes.resize(common + 1);
    for (std::size_t k = common; k < name.size(); ++k) pathNodes.push_back(draft.AddChild(pathNodes.back(), name[k]));
    std::int32_t& end = draft.name[pathNodes.back()];
    end = std::min(end, index);
    previous = &name;
  }

  // Breadth-first numbering puts every node's children side by side.
  const std::size_t count = draft.label.size();
  childBegin_.assign(count, 0);
  childCount_.assign(count, 0);
  label_.assign(count, 0);
  failure_.assign(count, 0);
  firstName_.assign(count, kNone);
  std::vector<std::int32_t> order{0};  // draft ids in breadth-first order
  order.reserve(count);
  for (std::size_t id = 0; id < order.size(); ++id) {
    const std::int32_t node = order[id];
    firstName_[id] = draft.name[node];
    label_[id] = draft.label[node];
    childBegin_[id] = static_cast<std::int32_t>(order.size());
    for (std::int32_t child = draft.firstChild[node]; child >= 0; child = draft.nextSibling[child]) {
      order.push_back(child);
      ++childCount_[id];
    }
  }
  // Sized by the largest label, so ASCII names cost a table of 128 entries, not 65536.
  const std::int32_t rootEnd = childBegin_[0] + childCount_[0];
  rootChild_.assign(childCount_[0] ? label_[rootEnd - 1] + 1u : 0u, -1);
  for (std::int32_t i = childBegin_[0]; i < rootEnd; ++i) rootChild_[label_[i]] = i;
  LinkFailures();
}

std::int32_t CProtectionMatcher::Child(std::int32_t node, char16_t c) const {
  if (node == 0) return c < rootChild_.size() ? rootChild_[c] : -1;
  const std::int32_t begin = childBegin_[node];
  const std::int32_t count = childCount_[node];
  if (count <= 8) {
    for (std::int32_t i = begin; i < begin + count; ++i) {
      if (label_[i] == c) return i;
    }
    return -1;
  }
  const auto first = label_.begin() + begin;
  const auto found = std::lower_bound(first, first + count, c);
  return (found != first + count && *found == c) ? static_cast<std::int32_t>(found - label_.begin()) : -1;
}

void CProtectionMatcher::LinkFailures() {
  // Node ids grow with depth, and a failure target is always shallower than its node, so in id
  // order every target is complete before anyone links to it.
  for (std::int32_t node = 0; node < static_cast<std::int32_t>(label_.size()); ++node) {
    for (std::int32_t child = childBegin_[node]; child < childBegin_[node] + childCount_[node]; ++child) {
      if (node == 0) continue;  // the root's children fail to the root
      const char16_t c = label_[child];
      std::int32_t f = failure_[node];
      std::int32_t target = Child(f, c);
      while (target < 0 && f != 0) {
        f = failure_[f];
        target = Child(f, c);
      }
      failure_[child] = target >= 0 ? target : 0;
      firstName_[child] = std::min(firstName_[child], firstName_[failure_[child]]);
    }
  }
}

template <typename Visit>
void CProtectionMatcher::Run(std::u16string_view path, Visit visit) const {
  std::int32_t node = 0;
  for (char16_t c : path) {
    if (c == u'\0') return;
    c = FoldAsciiCase(c);
    std::int32_t next = Child(node, c);
    while (next < 0 && node != 0) {
      node = failure_[node];
      next = Child(node, c);
    }
    node = next >= 0 ? next : 0;
    if (firstName_[node] != kNone && !visit(firstName_[node])) return;
  }
}

int CProtectionMatcher::FirstProtectingName(std::u16string_view path) const {
  std::int32_t best = firstEmptyName_;
  Run(path, [&](std::int32_t name) {
    best = std::min(best, name);
    return best != 0;
  });
  return best == kNone ? -1 : best;
}

}  // namespace pellorin
