#include "links/server_list_link.h"

#include "links/link_text.h"

namespace pellorin {

CMivraServerListLink::CMivraServerListLink(std::u16string_view addressField) : address(addressField) {}

void CMivraServerListLink::ToText(std::u16string& text) const {
  RenderLinkText(text, kMivraScheme, u"serverlist", {address});
}

void CMivraServerListLink::ToEd2kText(std::u16string& text) const {
  RenderLinkText(text, kEd2kScheme, u"serverlist", {address});
}

}  // namespace pellorin
