// The motif search over human chromosome 20 (the FASTA text as the window holds it and
// ralvane-export reads it), both strands. BM_FindMotif/K seeks the DnaA box TTATCCACA with K
// mismatches (bit-parallel); BM_FindLongMotif/K a motif of 40 letters, too long for that, compared
// place by place. Counters: Hits, and the letters searched a second (Letters).

#include "bench/support/Chromosome20.h"
#include "charts/MotifSearch.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const std::string& Text() {
  static const std::string Loaded = Chromosome20Text();
  return Loaded;
}

void SeekMotif(benchmark::State& AState, std::string_view AMotif) {
  if (Text().empty()) {
    AState.SkipWithError("human_chr20.fa.gz not found or not readable");
    return;
  }
  const TMotif Motif = ParseMotif(AMotif, AState.range(0));
  std::uint64_t Hits = 0;
  for (auto _ : AState) {
    Hits = 0;
    ForEachMotifHit(Motif, Text(), [&Hits](const TMotifHit&, std::string_view) {
      ++Hits;
      return true;
    });
    benchmark::DoNotOptimize(Hits);
  }
  static const std::uint64_t Positions = CountSequenceLetters(Text()).Positions();
  AState.counters["Hits"] = static_cast<double>(Hits);
  AState.counters["Letters"] =
      benchmark::Counter(static_cast<double>(Positions) * static_cast<double>(AState.iterations()),
                         benchmark::Counter::kIsRate);
}

void BM_FindMotif(benchmark::State& AState) {
  SeekMotif(AState, "TTATCCACA");
}
BENCHMARK(BM_FindMotif)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_FindLongMotif(benchmark::State& AState) {
  SeekMotif(AState, "TTATCCACAGATTGCGCATGCNNNNAGGCCTTATCCACAW");
}
BENCHMARK(BM_FindLongMotif)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
