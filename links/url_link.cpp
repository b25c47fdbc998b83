#include "links/url_link.h"

#include "codec/text_codecs.h"
#include "links/link_text.h"

namespace pellorin {

CMivraURLLink::CMivraURLLink(std::u16string_view addressField, const LinkFields& options) : url(addressField) {
  for (std::u16string_view field : options) {
    const SLinkOption option = SplitLinkOption(field);
    if (option.key == u"n") name = OptionalUtf8FromText(PercentDecode(option.value));
  }
}

void CMivraURLLink::ToText(std::u16string& text) const { RenderLinkText(text, kMivraScheme, u"url", {url}); }
void CMivraURLLink::ToEd2kText(std::u16string& text) const { RenderLinkText(text, kEd2kScheme, u"url", {url}); }

}  // namespace pellorin
