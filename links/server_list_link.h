#pragma once

#include <string>
#include <string_view>

#include "links/mivra_link.h"

namespace pellorin {

class CMivraServerListLink : public CMivraLink {
 public:
  explicit CMivraServerListLink(std::u16string_view addressField);

  int Kind() const override { return LinkKind::ServerList; }
  void ToText(std::u16string& text) const override;
  CMivraServerListLink* AsServerListLink() override { return this; }
  virtual void ToEd2kText(std::u16string& text) const;

  std::u16string address;  // where the list is fetched from, as written
};

}  // namespace pellorin
