#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "links/mivra_link.h"

namespace pellorin {

class CMivraServerLink : public CMivraLink {
 public:
  // Throws kBadPort when the port reads above 65535 (every negative port does).
  CMivraServerLink(std::u16string_view addressField, std::u16string_view portField);

  int Kind() const override { return LinkKind::Server; }
  void ToText(std::u16string& text) const override;
  CMivraServerLink* AsServerLink() override { return this; }
  virtual void ToEd2kText(std::u16string& text) const;

  std::u16string address;      // host name or dotted address, as written
  std::uint16_t port = 0;
  std::u16string description;  // "Server " + address + ":" + the port as the link wrote it
};

}  // namespace pellorin
