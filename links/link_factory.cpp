// The link factory: a link text in, a link object of the kind it names out. It knows every
// kind; the kinds know only their base class.
#include "links/mivra_link.h"

#include <memory>

#include "codec/text_codecs.h"
#include "links/bt_link.h"
#include "links/file_link.h"
#include "links/link_text.h"
#include "links/server_link.h"
#include "links/server_list_link.h"
#include "links/url_link.h"
#include "links/xtp_link.h"
#include "platform/clock.h"

namespace pellorin {

namespace {

using LinkPtr = std::unique_ptr<CMivraLink>;

// File and torrent links end at the first line feed after their required fields; a carriage
// return before it stays part of the text.
void CutAtNewline(std::u16string_view& text, std::size_t cursor) {
  if (cursor == kFieldsFinished) return;
  const std::size_t lf = text.find(u'\n', cursor);
  if (lf != std::u16string_view::npos) text = text.substr(0, lf);
}

LinkPtr ParseServerList(std::u16string_view text, std::size_t& cursor) {
  const std::u16string_view address = NextField(text, cursor);
  if (address.empty() || NextField(text, cursor) != u"/") return nullptr;
  return std::make_unique<CMivraServerListLink>(address);
}

LinkPtr ParseServer(std::u16string_view text, std::size_t& cursor) {
  const std::u16string_view address = NextField(text, cursor);
  const std::u16string_view port = NextField(text, cursor);
  if (address.empty() || port.empty() || NextField(text, cursor) != u"/") return nullptr;
  return std::make_unique<CMivraServerLink>(address, port);
}

LinkPtr ParseUrl(std::u16string_view text, std::size_t& cursor) {
  const std::u16string_view address = NextField(text, cursor);
  if (address.empty()) return nullptr;
  LinkFields options;
  for (;;) {
    const std::u16string_view field = NextField(text, cursor);
    if (field.empty() || field == u"/") break;
    options.push_back(field);
  }
  return std::make_unique<CMivraURLLink>(address, options);
}

LinkPtr ParseTorrent(std::u16string_view text, std::size_t& cursor) {
  const std::u16string_view name = NextField(text, cursor);
  const std::u16string_view path = NextField(text, cursor);
  if (name.empty() || path.empty()) return nullptr;
  CutAtNewline(text, cursor);
  LinkFields options;
  for (;;) {
    const std::u16string_view field = NextField(text, cursor);
    if (field.empty()) break;
    options.push_back(field);
  }
  return std::make_unique<CBTLink>(name, path, options);
}

// Options up to the first "/", then source fields up to the second; the link must close with
// a "/" field, after the sources when it has some.
LinkPtr ParseFile(std::u16string_view text, std::size_t& cursor, const IClock& clock) {
  const std::u16string_view name = NextField(text, cursor);
  const std::u16string_view size = NextField(text, cursor);
  const std::u16string_view hash = NextField(text, cursor);
  if (name.empty() || size.empty() || hash.empty()) return nullptr;
  CutAtNewline(text, cursor);

  LinkFields options;
  std::u16string sourceText;
  std::u16string_view last;
  bool slashSeen = false;
  for (;;) {
    const std::u16string_view field = NextField(text, cursor);
    if (field.empty()) break;
    last = field;
    if (field == u"/") {
      if (slashSeen) break;
      slashSeen = true;
    } else if (!slashSeen) {
      options.push_back(field);
    } else {
      if (!sourceText.empty()) sourceText += u'|';
      sourceText += field;
    }
  }
  if (last != u"/") return nullptr;
  return std::make_unique<CMivraFileLink>(options, sourceText.empty() ? nullptr : &sourceText, name, size, hash,
                                          clock);
}

LinkPtr ParseLink(const char16_t* argument, const IClock& clock) {
  // Escapes are undone before splitting, so an escaped bar splits a field.
  const std::u16string decoded = PercentDecode(argument != nullptr ? std::u16string_view(argument) : u"");
  const std::u16string_view text(decoded);
  std::size_t cursor = 0;

  const std::u16string_view scheme = NextField(text, cursor);
  if (scheme != kMivraScheme && scheme != kEd2kScheme) return nullptr;

  const std::u16string_view kind = NextField(text, cursor);
  if (kind == u"file") return ParseFile(text, cursor, clock);
  if (kind == u"serverlist") return ParseServerList(text, cursor);
  if (kind == u"server") return ParseServer(text, cursor);
  if (kind == u"url") return ParseUrl(text, cursor);
  if (kind == u"torrent") return ParseTorrent(text, cursor);
  if (kind == u"ftp" || kind == u"http" || kind == u"xtp") {
    return std::make_unique<CXTPLink>(NextField(text, cursor));
  }
  return nullptr;
}

}  // namespace

CMivraLink* CMivraLink::CreateFromText(const char16_t* text) { return CreateFromText(text, SystemClock()); }

CMivraLink* CMivraLink::CreateFromText(const char16_t* text, const IClock& clock) {
  // Constructors reject by throwing; whatever they built is released on the way out.
  try {
    return ParseLink(text, clock).release();
  } catch (...) {
    return nullptr;
  }
}

}  // namespace pellorin
