#include "links/file_link.h"

#include "codec/hash_text.h"
#include "codec/text_codecs.h"
#include "links/ansi_text.h"
#include "links/link_errors.h"
#include "links/link_text.h"
#include "links/number_text.h"
#include "platform/url_splitter.h"

namespace pellorin {

namespace {

constexpr char16_t kUpperHex[] = u"0123456789ABCDEF";

// Everything after the first "=", then any further "=" skipped, up to the next "=".
std::u16string_view PartHashValue(std::u16string_view value) {
  const std::size_t begin = value.find_first_not_of(u'=');
  if (begin == std::u16string_view::npos) return {};
  value.remove_prefix(begin);
  return value.substr(0, value.find(u'='));
}

// The hash goes out from its bytes, upper case, whatever case the link wrote it in.
void Render(std::u16string& text, std::u16string_view scheme, const CMivraFileLink& link) {
  std::u16string digits;
  for (std::uint8_t b : link.hash) {
    digits += kUpperHex[b >> 4];
    digits += kUpperHex[b & 0xF];
  }
  RenderLinkText(text, scheme, u"file", {PercentEncodeUtf8(link.name), link.sizeText, digits});
}

}  // namespace

CMivraFileLink::CMivraFileLink(const LinkFields& options, const std::u16string* sourceText,
                               std::u16string_view nameField, std::u16string_view sizeField,
                               std::u16string_view hashField, const IClock& clock)
    : name(TrimWideSpace(OptionalUtf8FromText(PercentDecode(nameField)))), sizeText(sizeField) {
  if (name.empty()) throw kNotAFileLink;
  if (hashField.size() != 32) throw kErrorHash;
  // Taken as unsigned, every negative size is past the limit too.
  const auto size = static_cast<std::uint64_t>(ReadSigned64(sizeField));
  if (size >= kSizeLimit) throw kTooLargeFile;
  if (size == 0) throw kNotAFileLink;
  hashText = hashField;
  for (std::size_t i = 0; i < hash.size(); ++i) {
    const int high = HexDigitValue(hashField[2 * i]);
    const int low = HexDigitValue(hashField[2 * i + 1]);
    if (high < 0 || low < 0) throw kErrorDigit;
    hash[i] = static_cast<std::uint8_t>(high * 16 + low);
  }

  ReadOptions(options);
  if (sourceText != nullptr) ReadSources(*sourceText, clock);
}

void CMivraFileLink::ReadOptions(const LinkFields& options) {
  bool keepHashset = true;
  for (std::u16string_view field : options) {
    const SLinkOption option = SplitLinkOption(field);
    if (option.key == u"s") {
      if (option.value.empty()) continue;
      const std::u16string url(option.value);
      std::u16string host;
      if (SplitUrlHostName(url, &host) && !host.empty()) {
        unresolvedHosts.push_back(SUnresolvedHostname{ToAnsiString(host), 0, url});
      }
    } else if (option.key == u"p") {
      if (!ReadPartHashes(option.value)) {
        keepHashset = false;
        break;
      }
    } else if (option.key == u"h") {
      if (option.value.empty()) continue;
      // Decoded aside, so a value that fails leaves an earlier good hash whole. It starts from
      // the hash held so far: 31 characters fill only the first 19 bytes, the last one stays.
      std::array<std::uint8_t, 20> decoded = aichHash;
      const std::u16string value(option.value);
      if (Base32ToBytes(value.c_str(), decoded.data(), static_cast<unsigned>(decoded.size())) == decoded.size()) {
        aichHash = decoded;
        hasAICHHash = true;
      }
    } else if (option.key == u"n") {
      displayName = OptionalUtf8FromText(PercentDecode(option.value));
    }
  }
  if (displayName.empty()) displayName = name;
  if (!keepHashset) hashset.reset();
}

bool CMivraFileLink::ReadPartHashes(std::u16string_view value) {
  if (hashset) return false;  // a second "p=" part makes both doubtful
  hashset = std::make_unique<CSafeMemFile>();
  hashset->WriteDigest16(hash.data());
  hashset->WriteU16(0);
  std::uint32_t count = 0;
  const std::u16string_view parts = PartHashValue(value);
  std::size_t start = 0;
  while (start < parts.size()) {
    std::size_t colon = parts.find(u':', start);
    if (colon == std::u16string_view::npos) colon = parts.size();
    if (colon > start) {
      std::uint8_t part[16];
      if (!ParseHashText16(parts.substr(start, colon - start), part)) return false;
      // The count has 16 bits; more parts could not be told apart from fewer.
      if (count == 0xFFFF) return false;
      hashset->WriteDigest16(part);
      ++count;
    }
    start = colon + 1;
  }
  hashset->Seek(16, CFile::begin);
  hashset->WriteU16(static_cast<std::uint16_t>(count));
  hashset->Seek(0, CFile::begin);
  return true;
}

void CMivraFileLink::ToText(std::u16string& text) const { Render(text, kMivraScheme, *this); }
void CMivraFileLink::ToEd2kText(std::u16string& text) const { Render(text, kEd2kScheme, *this); }

}  // namespace pellorin
