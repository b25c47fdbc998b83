// The codec paths the link parser runs once per task link, and the typed stream writes that
// build the file link's records.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "codec/hash_text.h"
#include "codec/safe_mem_file.h"
#include "codec/text_codecs.h"

using namespace pellorin;

namespace {

const std::u16string kEscapedName =
    u"%E4%B8%AD%E6%96%87%E7%94%B5%E5%BD%B1.The.Movie.2009.720p.BluRay.x264-GROUP.mkv";

void BM_DecodeEscapedName(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(OptionalUtf8FromText(PercentDecode(kEscapedName)));
}
BENCHMARK(BM_DecodeEscapedName);

void BM_EncodeName(benchmark::State& state) {
  const std::u16string name = OptionalUtf8FromText(PercentDecode(kEscapedName));
  for (auto _ : state) benchmark::DoNotOptimize(PercentEncodeUtf8(name));
}
BENCHMARK(BM_EncodeName);

void BM_ParsePartHash(benchmark::State& state) {
  std::uint8_t out[16];
  for (auto _ : state) {
    benchmark::DoNotOptimize(ParseHashText16(u"00112233445566778899aabbccddeeff", out));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ParsePartHash);

void BM_Base32Aich(benchmark::State& state) {
  std::uint8_t out[20];
  for (auto _ : state) {
    benchmark::DoNotOptimize(Base32ToBytes(u"MZXW6YTBOI2DKNJWG4YDAMJSGM2DINJW", out, 20));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Base32Aich);

// A hash set of 40 part hashes (a ~370 MB file): the direct typed writes against the same
// writes through CFileDataIO's own bodies and the virtual Write.
template <bool kDirect>
void BM_WriteHashSet(benchmark::State& state) {
  const std::uint8_t hash[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  for (auto _ : state) {
    CSafeMemFile f;
    CFileDataIO& io = f;
    if constexpr (kDirect) {
      io.WriteDigest16(hash);
      io.WriteU16(40);
      for (int i = 0; i < 40; ++i) io.WriteDigest16(hash);
    } else {
      f.CFileDataIO::WriteDigest16(hash);
      f.CFileDataIO::WriteU16(40);
      for (int i = 0; i < 40; ++i) f.CFileDataIO::WriteDigest16(hash);
    }
    benchmark::DoNotOptimize(f.Bytes().data());
  }
}
BENCHMARK(BM_WriteHashSet<true>)->Name("BM_WriteHashSet/direct");
BENCHMARK(BM_WriteHashSet<false>)->Name("BM_WriteHashSet/through_write");

template <bool kDirect>
void BM_ReadU32s(benchmark::State& state) {
  CSafeMemFile f;
  for (int i = 0; i < 1024; ++i) f.WriteU32(static_cast<std::uint32_t>(i));
  for (auto _ : state) {
    f.Seek(0, CFile::begin);
    std::uint32_t sum = 0;
    for (int i = 0; i < 1024; ++i) sum += kDirect ? f.ReadU32() : f.CFileDataIO::ReadU32();
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ReadU32s<true>)->Name("BM_Read1024U32/direct");
BENCHMARK(BM_ReadU32s<false>)->Name("BM_Read1024U32/through_read");

void BM_ReadCountedText(benchmark::State& state) {
  CSafeMemFile f;
  f.WriteCountedText(std::u16string(static_cast<std::size_t>(state.range(0)), u'\u4E2D'), TextEncoding::RawUtf8);
  for (auto _ : state) {
    f.Seek(0, CFile::begin);
    benchmark::DoNotOptimize(f.ReadCountedText(true));
  }
}
BENCHMARK(BM_ReadCountedText)->Arg(16)->Arg(300)->Arg(3000);

}  // namespace

BENCHMARK_MAIN();
