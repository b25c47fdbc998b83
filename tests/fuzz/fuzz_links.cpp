// The link factory on arbitrary text: it must never crash, leak or read out of bounds, and
// every link it gives must hold together (streams that match their counts, no empty name).
// Input: a first byte 0 means UTF-16LE code units follow; otherwise every byte is one code
// unit, which keeps the seeds readable and the grammar within the fuzzer's easy reach.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "links/bt_link.h"
#include "links/file_link.h"
#include "links/mivra_link.h"
#include "links/server_link.h"
#include "links/server_list_link.h"
#include "links/url_link.h"
#include "links/xtp_link.h"
#include "platform/clock.h"

using namespace pellorin;

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// Fixed "now" (2026-01-01 UTC) and a local zone of UTC: runs repeat exactly.
class CFuzzClock final : public IClock {
 public:
  std::int64_t Now() const override { return 1767225600; }
  bool LocalToTime(const SLocalTime& t, std::int64_t* seconds) const override {
    *seconds = (static_cast<std::int64_t>(t.year) - 1970) * 31556952 + t.month * 2629746 + t.day * 86400;
    return true;
  }
};

std::u16string TextFromInput(const std::uint8_t* data, std::size_t size) {
  std::u16string text;
  if (size > 0 && data[0] == 0) {
    for (std::size_t i = 1; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  } else {
    text.assign(data, data + size);
  }
  return text;
}

std::uint16_t CountAtStart(const CSafeMemFile& stream, std::size_t offset) {
  const auto bytes = stream.Bytes();
  return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

void CheckFileLink(const CMivraFileLink& link) {
  Check(!link.name.empty() && !link.displayName.empty() && link.hashText.size() == 32);
  if (link.hashset) {
    const std::size_t length = link.hashset->GetLength();
    Check(length >= 18 && (length - 18) % 16 == 0 && CountAtStart(*link.hashset, 16) == (length - 18) / 16);
    Check(link.hashset->GetPosition() == 0);
  }
  if (link.sources) {
    const std::size_t length = link.sources->GetLength();
    const std::uint16_t count = CountAtStart(*link.sources, 0);
    Check(count >= 1 && count <= CMivraFileLink::kMaxSources && length == 2 + 12u * count);
    Check(link.sources->GetPosition() == 0);
  }
  for (const SUnresolvedHostname& host : link.unresolvedHosts) {
    Check(host.port != 0 || !host.url.empty());
  }
  std::u16string text;
  link.ToEd2kText(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const CFuzzClock clock;
  const std::u16string text = TextFromInput(data, size);
  const std::unique_ptr<CMivraLink> link(CMivraLink::CreateFromText(text.c_str(), clock));
  if (!link) return 0;

  std::u16string rendered;
  link->ToText(rendered);
  Check(rendered.size() >= 10);
  if (CMivraFileLink* file = link->AsFileLink()) CheckFileLink(*file);
  if (CBTLink* bt = link->AsBTLink()) {
    Check(!bt->name.empty() && !bt->path.empty());
    Check(bt->fileSelection.size() <= static_cast<std::size_t>(CBTLink::kMaxFileIndex) + 1);
  }
  if (CXTPLink* xtp = link->AsXTPLink()) Check(!xtp->url.empty() && xtp->url.ends_with(xtp->fileName));
  if (CMivraServerLink* server = link->AsServerLink()) server->ToEd2kText(rendered);
  if (CMivraServerListLink* list = link->AsServerListLink()) list->ToEd2kText(rendered);
  if (CMivraURLLink* url = link->AsURLLink()) url->ToEd2kText(rendered);
  return 0;
}
