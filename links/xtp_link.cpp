#include "links/xtp_link.h"

#include "links/link_errors.h"
#include "links/link_text.h"

namespace pellorin {

CXTPLink::CXTPLink(std::u16string_view addressField) {
  if (addressField.empty()) throw kUrlEmpty;
  url = addressField;
  const std::size_t slash = addressField.rfind(u'/');
  if (slash != std::u16string_view::npos) fileName = addressField.substr(slash + 1);
}

// Whatever kind word the link came with, it renders as "xtp".
void CXTPLink::ToText(std::u16string& text) const { RenderLinkText(text, kMivraScheme, u"xtp", {url}); }

}  // namespace pellorin
