#pragma once

#include <string>
#include <string_view>

#include "links/link_option.h"
#include "links/mivra_link.h"

namespace pellorin {

class CMivraURLLink : public CMivraLink {
 public:
  // Options: the fields after the address up to the first "/" or empty field. Only "n=" is
  // known; the last one wins.
  CMivraURLLink(std::u16string_view addressField, const LinkFields& options);

  int Kind() const override { return LinkKind::URL; }
  void ToText(std::u16string& text) const override;
  CMivraURLLink* AsURLLink() override { return this; }
  virtual void ToEd2kText(std::u16string& text) const;

  std::u16string url;   // as the factory decoded it
  std::u16string name;  // from "n=", decoded again; empty if none
};

}  // namespace pellorin
