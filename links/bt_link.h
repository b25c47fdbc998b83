#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "links/link_option.h"
#include "links/mivra_link.h"

namespace pellorin {

class CBTLink : public CMivraLink {
 public:
  // The largest file index an "f=" part may select. A torrent never comes near it; the bound
  // keeps an index such as 2147483647 from asking for a bit set of 256 MiB. A larger index
  // rejects the link, as running out of memory for the bit set would.
  static constexpr std::int32_t kMaxFileIndex = (1 << 20) - 1;

  // Name and path are decoded once more and must not end up empty (kNameOrPathEmpty).
  // Options: every further non-empty field; only "f=" is known, the last one with an index wins.
  CBTLink(std::u16string_view nameField, std::u16string_view pathField, const LinkFields& options);

  int Kind() const override { return LinkKind::Torrent; }
  void ToText(std::u16string& text) const override;
  CBTLink* AsBTLink() override { return this; }

  std::u16string path;
  std::u16string name;
  std::u16string fileSelectionText;  // the last "f=" value as written; empty if none
  std::vector<bool> fileSelection;   // bit i: file index i was listed; empty if none

 private:
  // One "f=" list: negative indices select nothing; an index above kMaxFileIndex rejects the link.
  void SelectFiles(std::u16string_view list);
};

}  // namespace pellorin
