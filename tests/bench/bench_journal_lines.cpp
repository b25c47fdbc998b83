// The text of the journal's lines: a `deletion` record as a pass makes thousands of them, made
// over the last line of its kind and printed by the kept printer, against Utf8Json, which sets
// up a printer and grows a string for each line. And a `planned` record of 256 files.
#include <benchmark/benchmark.h>

#include <string>

#include "cleanup/pass_record.h"

using namespace pellorin;

namespace {

SRecordHead Head() { return {1767225600, 28800, "1767225600-4242", {}}; }

SDeletionRecord Deletion(int i) {
  SDeletionRecord r;
  r.name = u"a-download-of-some-length-" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + u".part";
  r.size = 734003200;
  r.outcome = i % 7 == 0 ? "scheduled" : "deleted";
  if (i % 7 == 0) r.error = 32;
  return r;
}

void BM_DeletionLineKeptPrinter(benchmark::State& state) {
  Json line;
  CUtf8JsonPrinter printer;
  int i = 0;
  for (auto _ : state) {
    JournalLineObject(Head(), Deletion(i++), line);
    benchmark::DoNotOptimize(printer.Print(line).size());
  }
}
BENCHMARK(BM_DeletionLineKeptPrinter);

void BM_DeletionLineUtf8Json(benchmark::State& state) {
  Json line;
  int i = 0;
  for (auto _ : state) {
    JournalLineObject(Head(), Deletion(i++), line);
    benchmark::DoNotOptimize(Utf8Json(line).size());
  }
}
BENCHMARK(BM_DeletionLineUtf8Json);

// The printing alone, of one line made once.
void BM_PrintDeletionLine(benchmark::State& state) {
  Json line;
  JournalLineObject(Head(), Deletion(0), line);
  CUtf8JsonPrinter printer;
  for (auto _ : state) benchmark::DoNotOptimize(printer.Print(line).size());
}
BENCHMARK(BM_PrintDeletionLine);

void BM_PrintPlannedLine(benchmark::State& state) {
  SPlannedRecord r;
  r.first = 0;
  for (int i = 0; i < 256; ++i) r.files.push_back({Deletion(i).name, 1000u + static_cast<unsigned>(i)});
  Json line;
  JournalLineObject(Head(), r, line);
  CUtf8JsonPrinter printer;
  for (auto _ : state) benchmark::DoNotOptimize(printer.Print(line).size());
}
BENCHMARK(BM_PrintPlannedLine);

}  // namespace

BENCHMARK_MAIN();
