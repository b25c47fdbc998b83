// The link factory on the link texts a task list holds: file links with options and sources,
// and server, URL and torrent links. Reported per link text.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "links/mivra_link.h"
#include "platform/clock.h"

using namespace pellorin;

namespace {

class CBenchClock final : public IClock {
 public:
  std::int64_t Now() const override { return 1767225600; }  // 2026-01-01
  bool LocalToTime(const SLocalTime& t, std::int64_t* seconds) const override {
    *seconds = (static_cast<std::int64_t>(t.year) - 1970) * 31556952 + t.month * 2629746 + t.day * 86400;
    return true;
  }
};

const std::vector<std::u16string>& MixedLinks() {
  static const std::vector<std::u16string> links = {
      u"ed2k://|file|%E4%B8%AD%E6%96%87%E7%94%B5%E5%BD%B1.2008.DVDRip.XviD.avi|734003200|"
      u"8B2E1C3F09D1A1B4E4A7F3C2D6E8B9A0|/",
      u"ed2k://|file|debian-12.5.0-amd64-netinst.iso|659554304|4B7E0F6A83D2C1B0A9F8E7D6C5B4A392|"
      u"p=0123456789ABCDEF0123456789ABCDEF:FEDCBA9876543210FEDCBA9876543210:00112233445566778899AABBCCDDEEFF|"
      u"h=GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ|s=http://mirror.example.org/debian.iso|/|"
      u"sources,192.168.1.20:4662,10.1.2.3:4662,peer.example.net:4662,172.16.5.9:4672|/",
      u"mivra://|file|Some%20Show%20S01E01.mkv|367001600|0123456789abcdef0123456789abcdef|"
      u"n=%E7%AC%AC%E4%B8%80%E9%9B%86|/|sources@991231,1.2.3.4:4662,5.6.7.8:4662|/",
      u"ed2k://|server|176.103.48.36|4184|/",
      u"mivra://|url|http://tv.example.com/live/channel1.html|n=%E9%A2%91%E9%81%93%E4%B8%80|/",
      u"mivra://|torrent|Big%20Buck%20Bunny|C:%5CDownloads%5Cbbb.torrent|f=0,2,5",
      u"ed2k://|file|readme.txt|1024|00112233445566778899AABBCCDDEEFF|/",
      u"mivra://|http|http://dl.example.com/files/setup.exe",
  };
  return links;
}

void BM_CreateFromText_Mix(benchmark::State& state) {
  const CBenchClock clock;
  const auto& links = MixedLinks();
  for (auto _ : state) {
    for (const std::u16string& text : links) {
      std::unique_ptr<CMivraLink> link(CMivraLink::CreateFromText(text.c_str(), clock));
      benchmark::DoNotOptimize(link.get());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(links.size()));
}
BENCHMARK(BM_CreateFromText_Mix);

// One link text of each of the above on its own: which kinds cost what.
void BM_CreateFromText_One(benchmark::State& state) {
  const CBenchClock clock;
  const std::u16string& text = MixedLinks()[static_cast<std::size_t>(state.range(0))];
  for (auto _ : state) {
    std::unique_ptr<CMivraLink> link(CMivraLink::CreateFromText(text.c_str(), clock));
    benchmark::DoNotOptimize(link.get());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CreateFromText_One)->DenseRange(0, 7);

// A link text the factory rejects at its scheme: the cost of the one decoding pass.
void BM_CreateFromText_Rejected(benchmark::State& state) {
  const CBenchClock clock;
  const std::u16string text = u"magnet:?xt=urn:btih:0123456789abcdef0123456789abcdef01234567&dn=Some%20Name";
  for (auto _ : state) {
    std::unique_ptr<CMivraLink> link(CMivraLink::CreateFromText(text.c_str(), clock));
    benchmark::DoNotOptimize(link.get());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CreateFromText_Rejected);

// The forty-thousand-source file link.
void BM_CreateFromText_ManySources(benchmark::State& state) {
  const CBenchClock clock;
  std::u16string text = u"mivra://|file|big.iso|1000|0123456789ABCDEF0123456789ABCDEF|/|sources";
  for (int i = 0; i < 40000; ++i) {
    const std::string entry = ",1." + std::to_string(i / 256 % 256) + "." + std::to_string(i % 256) + ".7:4662";
    text.append(entry.begin(), entry.end());
  }
  text += u"|/";
  for (auto _ : state) {
    std::unique_ptr<CMivraLink> link(CMivraLink::CreateFromText(text.c_str(), clock));
    benchmark::DoNotOptimize(link.get());
  }
}
BENCHMARK(BM_CreateFromText_ManySources)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
