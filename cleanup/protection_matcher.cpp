#include "cleanup/protection_matcher.h"

#include <algorithm>

namespace {

constexpr std::uint64_t kEmptyKey = UINT64_MAX;

char16_t Fold(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

std::u16string_view UpToNul(std::u16string_view text) { return text.substr(0, text.find(u'\0')); }

std::uint64_t EdgeKey(std::int32_t node, char16_t c) { return (static_cast<std::uint64_t>(node) << 16) | c; }

std::size_t Slot(std::uint64_t key, std::size_t mask) {
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & mask;
}

}  // namespace

std::u16string FoldForMatching(std::u16string_view text) {
  text = UpToNul(text);
  std::u16string folded(text);
  for (char16_t& c : folded) c = Fold(c);
  return folded;
}

CProtectionMatcher::CProtectionMatcher(const std::vector<std::u16string>& names)
    : edges_(64, SEdge{kEmptyKey, 0}), rootChild_(65536, -1) {
  failure_.push_back(0);
  firstName_.push_back(kNone);
  firstChild_.push_back(-1);
  nextSibling_.push_back(-1);
  label_.push_back(0);
  for (std::size_t j = 0; j < names.size(); ++j) {
    const auto index = static_cast<std::int32_t>(std::min<std::size_t>(j, kNone - 1));
    const std::u16string_view name = UpToNul(names[j]);
    if (name.empty()) {
      firstEmptyName_ = std::min(firstEmptyName_, index);
      continue;
    }
    std::int32_t node = 0;
    for (char16_t c : name) {
      c = Fold(c);
      const std::int32_t next = Child(node, c);
      node = next >= 0 ? next : AddChild(node, c);
    }
    firstName_[node] = std::min(firstName_[node], index);
  }
  LinkFailures();
  firstChild_ = {};
  nextSibling_ = {};
  label_ = {};
}

std::int32_t CProtectionMatcher::Child(std::int32_t node, char16_t c) const {
  if (node == 0) return rootChild_[c];
  const std::size_t mask = edges_.size() - 1;
  const std::uint64_t key = EdgeKey(node, c);
  for (std::size_t i = Slot(key, mask);; i = (i + 1) & mask) {
    if (edges_[i].key == key) return edges_[i].child;
    if (edges_[i].key == kEmptyKey) return -1;
  }
}

std::int32_t CProtectionMatcher::AddChild(std::int32_t node, char16_t c) {
  const auto child = static_cast<std::int32_t>(failure_.size());
  failure_.push_back(0);
  firstName_.push_back(kNone);
  firstChild_.push_back(-1);
  nextSibling_.push_back(firstChild_[node]);
  label_.push_back(c);
  firstChild_[node] = child;
  if (node == 0) {
    rootChild_[c] = child;
    return child;
  }
  if ((edgeCount_ + 1) * 2 > edges_.size()) Grow();
  const std::size_t mask = edges_.size() - 1;
  const std::uint64_t key = EdgeKey(node, c);
  std::size_t i = Slot(key, mask);
  while (edges_[i].key != kEmptyKey) i = (i + 1) & mask;
  edges_[i] = {key, child};
  ++edgeCount_;
  return child;
}

void CProtectionMatcher::Grow() {
  std::vector<SEdge> old(edges_.size() * 2, SEdge{kEmptyKey, 0});
  old.swap(edges_);
  const std::size_t mask = edges_.size() - 1;
  for (const SEdge& edge : old) {
    if (edge.key == kEmptyKey) continue;
    std::size_t i = Slot(edge.key, mask);
    while (edges_[i].key != kEmptyKey) i = (i + 1) & mask;
    edges_[i] = edge;
  }
}

void CProtectionMatcher::LinkFailures() {
  // Breadth first, so a node's failure target (always shallower) is finished before the node.
  std::vector<std::int32_t> queue;
  queue.reserve(failure_.size());
  for (std::int32_t child = firstChild_[0]; child >= 0; child = nextSibling_[child]) queue.push_back(child);
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const std::int32_t node = queue[head];
    firstName_[node] = std::min(firstName_[node], firstName_[failure_[node]]);
    for (std::int32_t child = firstChild_[node]; child >= 0; child = nextSibling_[child]) {
      const char16_t c = label_[child];
      std::int32_t f = failure_[node];
      std::int32_t target = Child(f, c);
      while (target < 0 && f != 0) {
        f = failure_[f];
        target = Child(f, c);
      }
      failure_[child] = target >= 0 ? target : 0;
      queue.push_back(child);
    }
  }
}

template <typename Visit>
void CProtectionMatcher::Run(std::u16string_view path, Visit visit) const {
  std::int32_t node = 0;
  for (char16_t c : path) {
    if (c == u'\0') return;
    c = Fold(c);
    std::int32_t next = Child(node, c);
    while (next < 0 && node != 0) {
      node = failure_[node];
      next = Child(node, c);
    }
    node = next >= 0 ? next : 0;
    if (firstName_[node] != kNone && !visit(firstName_[node])) return;
  }
}

bool CProtectionMatcher::IsProtected(std::u16string_view path) const {
  if (firstEmptyName_ != kNone) return true;
  bool found = false;
  Run(path, [&](std::int32_t) { return !(found = true); });
  return found;
}

int CProtectionMatcher::FirstProtectingName(std::u16string_view path) const {
  std::int32_t best = firstEmptyName_;
  Run(path, [&](std::int32_t name) {
    best = std::min(best, name);
    return best != 0;
  });
  return best == kNone ? -1 : best;
}

std::vector<std::u16string> SelectForDeletion(const std::vector<std::u16string>& candidates,
                                              const std::vector<std::u16string>& names) {
  std::vector<std::u16string> doomed;
  if (candidates.empty()) return doomed;
  const CProtectionMatcher matcher(names);
  for (const std::u16string& path : candidates) {
    if (!matcher.IsProtected(path)) doomed.push_back(path);
  }
  return doomed;
}
