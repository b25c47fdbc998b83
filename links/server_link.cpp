#include "links/server_link.h"

#include "links/link_errors.h"
#include "links/link_text.h"
#include "links/number_text.h"

namespace pellorin {

namespace {

// The port as a number: "0080" in the link renders as "80".
void Render(std::u16string& text, std::u16string_view scheme, const std::u16string& address, std::uint16_t port) {
  const std::string digits = std::to_string(port);
  RenderLinkText(text, scheme, u"server", {address, std::u16string(digits.begin(), digits.end())});
}

}  // namespace

CMivraServerLink::CMivraServerLink(std::u16string_view addressField, std::u16string_view portField)
    : address(addressField) {
  const std::uint32_t value = ReadUnsigned32(portField);
  if (value > 0xFFFF) throw kBadPort;
  port = static_cast<std::uint16_t>(value);
  description = u"Server ";
  description += addressField;
  description += u':';
  description += portField;
}

void CMivraServerLink::ToText(std::u16string& text) const { Render(text, kMivraScheme, address, port); }
void CMivraServerLink::ToEd2kText(std::u16string& text) const { Render(text, kEd2kScheme, address, port); }

}  // namespace pellorin
