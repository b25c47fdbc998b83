#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "codec/safe_mem_file.h"
#include "links/link_option.h"
#include "links/mivra_link.h"

namespace pellorin {

class IClock;

// A source of a file link that still has to be looked up by name.
struct SUnresolvedHostname {
  std::string hostName;   // in the ANSI code page
  std::uint16_t port = 0;  // 0 for a source given by URL
  std::u16string url;     // the whole URL for a source given by URL; empty otherwise
};

class CMivraFileLink : public CMivraLink {
 public:
  // Largest file size a link may give: just under 256 GiB.
  static constexpr std::uint64_t kSizeLimit = std::uint64_t{1} << 38;
  // A source list holds at most this many address records.
  static constexpr std::uint16_t kMaxSources = 32767;
  // Host names of sources longer than this are skipped.
  static constexpr std::size_t kMaxHostNameLength = 512;

  // options: the fields between the hash and the first "/"; sourceText: the fields between the
  // first and the second "/" joined by "|", or null when there are none. Name, size and hash
  // are checked here (kNotAFileLink, kErrorHash, kTooLargeFile, kErrorDigit); faults in the
  // options and sources only drop what they would have added.
  CMivraFileLink(const LinkFields& options, const std::u16string* sourceText, std::u16string_view nameField,
                 std::u16string_view sizeField, std::u16string_view hashField, const IClock& clock);

  int Kind() const override { return LinkKind::File; }
  void ToText(std::u16string& text) const override;
  CMivraFileLink* AsFileLink() override { return this; }
  virtual void ToEd2kText(std::u16string& text) const;

  // Count (16 bits), then per source: IPv4 address in dotted order, port (16 bits), 4 and 2
  // zero bytes. Present only with at least one source; positioned at 0.
  std::unique_ptr<CSafeMemFile> sources;
  // The file hash, the number of part hashes (16 bits), the part hashes. Present only after
  // one "p=" part read without fault; positioned at 0.
  std::unique_ptr<CSafeMemFile> hashset;
  // "s=" sources first, then the named sources of the source text, each in the order met.
  std::vector<SUnresolvedHostname> unresolvedHosts;
  std::u16string name;      // decoded twice and trimmed; never empty
  std::u16string sizeText;  // exactly as written
  std::u16string hashText;  // the 32 hash digits as written
  std::array<std::uint8_t, 16> hash{};
  bool hasAICHHash = false;
  std::array<std::uint8_t, 20> aichHash{};  // meaningful only when hasAICHHash
  std::u16string displayName;  // from "n=", else equal to name

 private:
  // "n=", "p=", "h=" and "s=" options. A failed "h=" is decoded aside and leaves an earlier good
  // AICH hash whole; a "p=" that cannot be kept ends the options (ReadPartHashes).
  void ReadOptions(const LinkFields& options);
  // False when the hash set has to be dropped and the remaining options are not read.
  bool ReadPartHashes(std::u16string_view field);
  // The source text "sources[@yymmdd],host:port,...": an expired date (by `clock`) adds none,
  // bad entries are skipped, at most kMaxSources are kept.
  void ReadSources(std::u16string_view sourceText, const IClock& clock);
  void AddSource(std::u16string_view host, std::uint32_t port, std::uint16_t& count);
};

}  // namespace pellorin
