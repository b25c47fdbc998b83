#include "links/mivra_link.h"

namespace pellorin {

CMivraLink::~CMivraLink() = default;

CMivraServerListLink* CMivraLink::AsServerListLink() { return nullptr; }
CMivraServerLink* CMivraLink::AsServerLink() { return nullptr; }
CMivraFileLink* CMivraLink::AsFileLink() { return nullptr; }
CMivraURLLink* CMivraLink::AsURLLink() { return nullptr; }
CBTLink* CMivraLink::AsBTLink() { return nullptr; }
CXTPLink* CMivraLink::AsXTPLink() { return nullptr; }

std::u16string_view NextField(std::u16string_view text, std::size_t& cursor) {
  if (cursor == kFieldsFinished) return {};
  if (cursor > text.size()) {
    cursor = kFieldsFinished;
    return {};
  }
  const std::size_t bar = text.find(u'|', cursor);
  if (bar == std::u16string_view::npos) {
    const std::u16string_view field = text.substr(cursor);
    cursor = kFieldsFinished;
    return field;
  }
  const std::u16string_view field = text.substr(cursor, bar - cursor);
  cursor = bar + 1;
  return field;
}

}  // namespace pellorin
