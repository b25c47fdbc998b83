#pragma once

#include <string>
#include <string_view>

#include "links/mivra_link.h"

namespace pellorin {

// A plain ftp or http address; the kind words "ftp", "http" and "xtp" all give this class.
class CXTPLink : public CMivraLink {
 public:
  // Throws kUrlEmpty for an empty address.
  explicit CXTPLink(std::u16string_view addressField);

  int Kind() const override { return LinkKind::XTP; }
  void ToText(std::u16string& text) const override;
  CXTPLink* AsXTPLink() override { return this; }

  std::u16string url;       // as the factory decoded it; never empty
  std::u16string fileName;  // after the last "/" of url; empty without one
};

}  // namespace pellorin
