// Protection matching: the automaton against the plain name-by-path loop, on the same inputs in
// the same run. Paths of about 60 characters, names of about 20; one name in ten occurs in
// some path (in another case), so most paths are compared with every name by the loop.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "cleanup/protection_matcher.h"
#include "tests/cleanup/reference_matching.h"

using namespace pellorin;

namespace {

struct SInputs {
  std::vector<std::u16string> candidates;
  std::vector<std::u16string> names;
};

std::u16string RandomWord(std::mt19937& rng, std::size_t length) {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-";
  std::u16string word(length, u'a');
  for (char16_t& c : word) c = static_cast<char16_t>(kChars[rng() % (sizeof kChars - 1)]);
  return word;
}

std::u16string SwapAsciiCase(std::u16string text) {
  for (char16_t& c : text) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    else if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  }
  return text;
}

const SInputs& Inputs(std::size_t count) {
  static std::vector<std::pair<std::size_t, SInputs>> cache;
  for (const auto& [n, inputs] : cache) {
    if (n == count) return inputs;
  }
  std::mt19937 rng(static_cast<unsigned>(count));
  SInputs inputs;
  for (std::size_t i = 0; i < count; ++i) {
    inputs.candidates.push_back(u"D:\\Pellorin\\Temp\\" + RandomWord(rng, 38) + u".part");  // 60 units
  }
  for (std::size_t j = 0; j < count; ++j) {
    if (j % 10 == 0) {
      const std::u16string& path = inputs.candidates[rng() % count];
      inputs.names.push_back(SwapAsciiCase(path.substr(17 + rng() % 18, 20)));
    } else {
      inputs.names.push_back(RandomWord(rng, 20));
    }
  }
  // Both must give the same deletion list before either is timed.
  if (MatcherSelectForDeletion(inputs.candidates, inputs.names) !=
      ReferenceSelectForDeletion(inputs.candidates, inputs.names)) {
    std::fprintf(stderr, "bench_matching: the automaton and the loop disagree at %zu\n", count);
    std::abort();
  }
  cache.emplace_back(count, std::move(inputs));
  return cache.back().second;
}

void BM_AutomatonMatching(benchmark::State& state) {
  const SInputs& in = Inputs(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(MatcherSelectForDeletion(in.candidates, in.names));
  state.SetLabel("candidates x names");
}

void BM_PlainLoopMatching(benchmark::State& state) {
  const SInputs& in = Inputs(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ReferenceSelectForDeletion(in.candidates, in.names));
  state.SetLabel("candidates x names");
}

BENCHMARK(BM_AutomatonMatching)->Arg(500)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLoopMatching)->Arg(500)->Unit(benchmark::kMillisecond);
// One pass of the loop at full size takes tens of seconds.
BENCHMARK(BM_PlainLoopMatching)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
