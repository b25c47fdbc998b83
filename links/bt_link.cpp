#include "links/bt_link.h"

#include <new>

#include "codec/text_codecs.h"
#include "links/link_errors.h"
#include "links/link_text.h"
#include "links/number_text.h"

namespace pellorin {

CBTLink::CBTLink(std::u16string_view nameField, std::u16string_view pathField, const LinkFields& options)
    : path(OptionalUtf8FromText(PercentDecode(pathField))), name(OptionalUtf8FromText(PercentDecode(nameField))) {
  // Unlike a file name these are not trimmed: a lone blank is a name.
  if (name.empty() || path.empty()) throw kNameOrPathEmpty;
  for (std::u16string_view field : options) {
    const SLinkOption option = SplitLinkOption(field);
    if (option.key != u"f") continue;
    fileSelectionText = option.value;
    SelectFiles(option.value);
  }
}

// A list without any index leaves the earlier selection as it was. Negative indices select
// nothing: the selection holds indices from 0 up only.
void CBTLink::SelectFiles(std::u16string_view list) {
  std::vector<std::int32_t> indices;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t comma = list.find(u',', start);
    if (comma == std::u16string_view::npos) comma = list.size();
    if (comma > start) indices.push_back(ReadSigned32(list.substr(start, comma - start)));
    start = comma + 1;
  }
  if (indices.empty()) return;

  std::int32_t largest = -1;
  for (std::int32_t index : indices) largest = index > largest ? index : largest;
  if (largest > kMaxFileIndex) throw std::bad_alloc();

  fileSelection.assign(static_cast<std::size_t>(largest + 1), false);
  for (std::int32_t index : indices) {
    if (index >= 0) fileSelection[static_cast<std::size_t>(index)] = true;
  }
}

void CBTLink::ToText(std::u16string& text) const { RenderLinkText(text, kMivraScheme, u"torrent", {name, path}); }

}  // namespace pellorin
