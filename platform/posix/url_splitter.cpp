#include "platform/url_splitter.h"

#include <string_view>

namespace pellorin {

namespace {

// Each limit counts the terminating NUL, as the caller's buffer does.
constexpr std::size_t kSchemeBuffer = 32;
constexpr std::size_t kHostBuffer = 256;
constexpr std::size_t kUserBuffer = 128;
constexpr std::size_t kPasswordBuffer = 128;
constexpr std::size_t kPathBuffer = 2048;
constexpr std::size_t kExtraBuffer = 2084;

bool IsSchemeChar(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'+' ||
         c == u'-' || c == u'.';
}

bool Fits(std::u16string_view part, std::size_t buffer) { return part.size() < buffer; }

}  // namespace

bool SplitUrlHostName(const std::u16string& url, std::u16string* hostName) {
  std::u16string_view text(url.c_str());  // up to the first NUL, as the system reads it
  std::size_t colon = 0;
  while (colon < text.size() && IsSchemeChar(text[colon])) ++colon;
  if (colon == text.size() || text[colon] != u':') return false;
  if (!Fits(text.substr(0, colon), kSchemeBuffer)) return false;

  std::u16string_view rest = text.substr(colon + 1);
  std::u16string_view host;
  if (rest.substr(0, 2) == u"//") {
    rest.remove_prefix(2);
    // The authority ends at the path, the query or the fragment; a backslash does not end it.
    const std::size_t end = rest.find_first_of(u"/?#");
    std::u16string_view authority = rest.substr(0, end);
    rest = end == std::u16string_view::npos ? std::u16string_view() : rest.substr(end);

    const std::size_t at = authority.find(u'@');
    if (at != std::u16string_view::npos) {
      const std::u16string_view userInfo = authority.substr(0, at);
      const std::size_t split = userInfo.rfind(u':');
      const std::u16string_view user = userInfo.substr(0, split);
      const std::u16string_view password =
          split == std::u16string_view::npos ? std::u16string_view() : userInfo.substr(split + 1);
      if (!Fits(user, kUserBuffer) || !Fits(password, kPasswordBuffer)) return false;
      authority.remove_prefix(at + 1);
    }
    // The port follows the last colon; whatever it holds, it never fails the split.
    host = authority.substr(0, authority.rfind(u':'));
    if (!Fits(host, kHostBuffer)) return false;
  }

  const std::size_t extraAt = rest.find_first_of(u"?#");
  const std::u16string_view path = rest.substr(0, extraAt);
  const std::u16string_view extra = extraAt == std::u16string_view::npos ? std::u16string_view() : rest.substr(extraAt);
  if (!Fits(path, kPathBuffer) || !Fits(extra, kExtraBuffer)) return false;

  hostName->assign(host);
  return true;
}

}  // namespace pellorin
