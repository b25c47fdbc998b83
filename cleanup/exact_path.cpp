#include "cleanup/exact_path.h"

#include <array>
#include <string_view>

#include "platform/text/ascii_case.h"

namespace pellorin {

namespace {

constexpr std::size_t kWin32PathLimit = 260;
constexpr std::u16string_view kLiteralPrefix = u"\\\\?\\";

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }
bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
// "." and ".." end in a dot too.
bool IsPlainName(std::u16string_view name) { return !name.empty() && name.back() != u'.' && name.back() != u' '; }

// The next name of `rest` from `pos` on, after any run of separators (which normalisation
// folds into one); empty at the end.
std::u16string_view NextName(std::u16string_view rest, std::size_t& pos) {
  while (pos < rest.size() && IsSeparator(rest[pos])) ++pos;
  const std::size_t start = pos;
  while (pos < rest.size() && !IsSeparator(rest[pos])) ++pos;
  return rest.substr(start, pos - start);
}

// Appends "\" + name for every name of `rest`; false at the first one that is not plain.
bool AppendPlainNames(std::u16string_view rest, std::u16string& out) {
  std::size_t pos = 0;
  for (std::u16string_view name = NextName(rest, pos); !name.empty(); name = NextName(rest, pos)) {
    if (!IsPlainName(name)) return false;
    out += u'\\';
    out += name;
  }
  return true;
}

bool IsDeviceDigit(char16_t c) { return (c >= u'0' && c <= u'9') || c == u'\u00B9' || c == u'\u00B2' || c == u'\u00B3'; }

}  // namespace

bool IsSingleFileName(std::u16string_view name) {
  if (name.empty() || name == u"." || name == u"..") return false;
  for (char16_t c : name) {
    if (IsSeparator(c)) return false;
  }
  return true;
}

bool IsReservedDeviceName(std::u16string_view name) {
  // The device part ends at the first dot; spaces before it do not count.
  std::u16string_view base = name.substr(0, name.find(u'.'));
  while (!base.empty() && base.back() == u' ') base.remove_suffix(1);
  static constexpr std::array<std::u16string_view, 6> kDevices = {u"con", u"prn", u"aux", u"nul", u"conin$", u"conout$"};
  for (std::u16string_view device : kDevices) {
    if (EqualsIgnoringAsciiCase(base, device)) return true;
  }
  return base.size() == 4 && (EqualsIgnoringAsciiCase(base.substr(0, 3), u"com") ||
                              EqualsIgnoringAsciiCase(base.substr(0, 3), u"lpt")) &&
         IsDeviceDigit(base[3]);
}

bool NeedsLiteralPath(const std::u16string& listedPath, const std::u16string& name) {
  return listedPath.size() >= kWin32PathLimit || (!name.empty() && (name.back() == u'.' || name.back() == u' ')) ||
         IsReservedDeviceName(name);
}

std::optional<std::u16string> LiteralPath(const std::u16string& folder, const std::u16string& name) {
  const std::u16string_view f(folder);
  std::u16string out;
  if (f.starts_with(kLiteralPrefix)) {
    // Taken as it is; only a trailing backslash would make an empty name.
    std::u16string_view base = f;
    while (base.size() > kLiteralPrefix.size() && base.back() == u'\\') base.remove_suffix(1);
    if (base.size() == kLiteralPrefix.size()) return std::nullopt;
    out = base;
  } else if (f.size() >= 3 && IsAsciiLetter(f[0]) && f[1] == u':' && IsSeparator(f[2])) {
    out = std::u16string(kLiteralPrefix) + f[0] + u':';
    if (!AppendPlainNames(f.substr(3), out)) return std::nullopt;
  } else if (f.size() >= 2 && IsSeparator(f[0]) && IsSeparator(f[1])) {
    // \\server\share
    std::size_t pos = 2;
    if (pos < f.size() && IsSeparator(f[pos])) return std::nullopt;
    const std::u16string_view server = NextName(f, pos);
    // A server named ? or . is a device path (\\?/, //?/, /\?\, \\.\), not a share.
    if (server == u"?" || server == u".") return std::nullopt;
    if (pos + 1 < f.size() && IsSeparator(f[pos + 1])) return std::nullopt;  // \\server\\share
    const std::u16string_view share = NextName(f, pos);
    if (!IsPlainName(server) || !IsPlainName(share)) return std::nullopt;
    out = std::u16string(kLiteralPrefix) + u"UNC\\";
    out += server;
    out += u'\\';
    out += share;
    if (!AppendPlainNames(f.substr(pos), out)) return std::nullopt;
  } else {
    return std::nullopt;  // relative, or relative to the current drive or its root
  }
  out += u'\\';
  out += name;
  return out;
}

std::optional<std::u16string> ExactDeletePath(const std::u16string& folder, const std::u16string& name,
                                              const std::u16string& listedPath) {
  if (!NeedsLiteralPath(listedPath, name)) return listedPath;
  return LiteralPath(folder, name);
}

}  // namespace pellorin
