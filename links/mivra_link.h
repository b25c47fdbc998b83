// The link model: one abstract base and one class per link kind, and the factory that turns
// a "mivra://" or "ed2k://" link text into a link object. The kinds know only this base; the
// factory (link_factory.cpp) knows every kind.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pellorin {

class IClock;
class CMivraServerListLink;
class CMivraServerLink;
class CMivraFileLink;
class CMivraURLLink;
class CBTLink;
class CXTPLink;

// Callers compare Kind() with these numbers.
namespace LinkKind {
enum : int { ServerList = 0, Server = 1, File = 2, URL = 3, Torrent = 4, XTP = 5 };
}

class CMivraLink {
 public:
  virtual ~CMivraLink();
  virtual int Kind() const = 0;
  // Replaces `text` with the link in the "mivra://" form.
  virtual void ToText(std::u16string& text) const = 0;
  // The object as its own class, or null; never a conversion between kinds.
  virtual CMivraServerListLink* AsServerListLink();
  virtual CMivraServerLink* AsServerLink();
  virtual CMivraFileLink* AsFileLink();
  virtual CMivraURLLink* AsURLLink();
  virtual CBTLink* AsBTLink();
  virtual CXTPLink* AsXTPLink();

  // A new link owned by the caller, or null when the text is no acceptable link (a null text
  // counts as empty). Never throws; keeps no state. The clock decides expiry dates of sources.
  static CMivraLink* CreateFromText(const char16_t* text);
  static CMivraLink* CreateFromText(const char16_t* text, const IClock& clock);
};

// The cursor of NextField once the last field has been read.
inline constexpr std::size_t kFieldsFinished = std::u16string_view::npos;

// The field at `cursor` up to the next "|" (without it), moving the cursor past the bar; the
// rest of the text when there is no bar, finishing the cursor. A finished cursor gives the
// empty field and stays finished.
std::u16string_view NextField(std::u16string_view text, std::size_t& cursor);

}  // namespace pellorin
