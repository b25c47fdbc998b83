// The source part of a file link: "sources[@yymmdd],host:port,host:port,...".
#include "codec/text_codecs.h"
#include "links/ansi_text.h"
#include "links/file_link.h"
#include "links/number_text.h"
#include "platform/clock.h"
#include "platform/ipv4_parser.h"

namespace pellorin {

namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The local-time conversion would quietly turn month 13 into January of the next year.
bool IsCalendarDate(int year, int month, int day) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1) return false;
  const int days = kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
  return day <= days;
}

// "@yymmdd" at `at`: true when the sources are still good, that is when the date exists and
// its local midnight is still ahead.
bool IsBeforeExpiry(std::u16string_view text, std::size_t at, const IClock& clock) {
  const int year = 2000 + ReadSigned32(text.substr(at + 1, 2));
  const int month = ReadSigned32(text.substr(at + 3, 2));
  const int day = ReadSigned32(text.substr(at + 5, 2));
  if (!IsCalendarDate(year, month, day)) return false;
  std::int64_t expiry = 0;
  if (!clock.LocalToTime(SLocalTime{year, month, day, 0, 0, 0}, &expiry)) return false;
  return clock.Now() < expiry;
}

}  // namespace

void CMivraFileLink::ReadSources(std::u16string_view text, const IClock& clock) {
  constexpr std::u16string_view kSources = u"sources";
  std::size_t pos = text.find(kSources);
  if (pos == std::u16string_view::npos) return;
  pos += kSources.size();

  // A date needs "@", six digits and at least one more character.
  if (pos < text.size() && text[pos] == u'@' && text.size() - pos >= 8) {
    if (!IsBeforeExpiry(text, pos, clock)) return;
    pos += 7;
  }
  ++pos;  // the separator after "sources", whatever it is
  if (pos >= text.size()) return;

  sources = std::make_unique<CSafeMemFile>();
  sources->WriteU16(0);
  std::uint16_t count = 0;
  while (pos < text.size() && count < kMaxSources) {
    std::size_t comma = text.find(u',', pos);
    if (comma == std::u16string_view::npos) comma = text.size();
    const std::u16string_view entry = text.substr(pos, comma - pos);
    pos = comma + 1;
    const std::size_t colon = entry.find(u':');
    if (colon == std::u16string_view::npos) continue;
    const std::uint32_t port = ReadUnsigned32(entry.substr(colon + 1));
    if (port == 0 || port > 0xFFFF) continue;
    AddSource(entry.substr(0, colon), port, count);
  }
  sources->Seek(0, CFile::begin);
  sources->WriteU16(count);
  sources->Seek(0, CFile::begin);
  if (count == 0) sources.reset();
}

void CMivraFileLink::AddSource(std::u16string_view host, std::uint32_t port, std::uint16_t& count) {
  std::string narrowHost = ToAnsiString(host);
  const std::uint32_t address = ParseIPv4(narrowHost.c_str());
  // 255.255.255.255 reads as the error value too and goes the way of a name.
  if (address == kIPv4None) {
    if (host.size() <= kMaxHostNameLength) {
      unresolvedHosts.push_back(SUnresolvedHostname{std::move(narrowHost), static_cast<std::uint16_t>(port), {}});
    }
    return;
  }
  if (address < 0x01000000u) return;  // fourth octet 0: a network, not a host
  sources->WriteU32(address);
  sources->WriteU16(static_cast<std::uint16_t>(port));
  sources->WriteU32(0);
  sources->WriteU16(0);
  ++count;
}

}  // namespace pellorin
