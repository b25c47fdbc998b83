#include "platform/posix/native_text.h"

#include "platform/text/utf8.h"

namespace pellorin {

std::u16string Utf8ToUtf16(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  AppendWellFormedUtf8(bytes, out, true);
  return out;
}

std::string ToHostPath(std::u16string_view path) {
  std::u16string windows(path);
  for (char16_t& c : windows) {
    if (c == u'\\') c = u'/';
    else if (c == kHostBackslash) c = u'\\';
  }
  return Utf16ToUtf8(windows);
}

std::u16string FromHostPath(std::string_view path) {
  std::u16string out = Utf8ToUtf16(path);
  for (char16_t& c : out) {
    if (c == u'\\') c = kHostBackslash;
    else if (c == u'/') c = u'\\';
  }
  return out;
}

std::u16string FromHostName(std::string_view name) {
  std::u16string out = Utf8ToUtf16(name);
  for (char16_t& c : out) {
    if (c == u'\\') c = kHostBackslash;
  }
  return out;
}

bool HostNameIsAmbiguous(std::string_view name) { return name.find("\xEF\x81\x9C") != std::string_view::npos; }

}  // namespace pellorin
