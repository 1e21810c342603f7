// The GC and AT skew table of the E. coli K-12 MG1655 chromosome (4,639,675 positions) and of
// human chromosome 20 (64.4 M positions, 59.5 M of them walked letters), each unpacked once with
// zcat and taken through the intake with its positions. BM_SkewCounts builds the counts kept once
// per sequence; BM_SkewTable is what a new window size or step costs after that: the whole table
// at the window given (0: the default, a thousandth of the positions), the step the window.
// BM_SkewTableRefilled refills the memory of the last table; BM_SkewTableText adds the text
// ralvane-export --skew writes. Skipped when a file is absent.

#include "bench/support/Chromosome20.h"
#include "charts/SkewTable.h"
#include "intake/Extraction.h"
#include "tests/support/EColiGenome.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct TSequence {
  std::string Letters;
  TLetterPositions Positions;
  TSkewCounts Counts;
};

TSequence SequenceOf(const std::string& ASource) {
  TSequence Made;
  Made.Letters = SourceToWholeSequence(ASource, &Made.Positions);
  Made.Counts = TSkewCounts(Made.Letters, Made.Positions);
  return Made;
}

// 0: E. coli, 1: chromosome 20; nullptr when its file cannot be read.
const TSequence* Sequence(std::int64_t AWhich) {
  static const TSequence EColi = SequenceOf(UnpackedEColiGenome());
  if (AWhich == 0) {
    return EColi.Letters.empty() ? nullptr : &EColi;
  }
  static const TSequence Chromosome = SequenceOf(Chromosome20Text());
  return Chromosome.Letters.empty() ? nullptr : &Chromosome;
}

const TSequence* SequenceOrSkip(benchmark::State& AState) {
  const TSequence* Found = Sequence(AState.range(0));
  if (Found == nullptr) {
    AState.SkipWithError(AState.range(0) == 0 ? "E_coli_K12_MG1655.gbk.gz not found"
                                              : "human_chr20.fa.gz not found");
  }
  return Found;
}

void BM_SkewCounts(benchmark::State& AState) {
  const TSequence* Source = SequenceOrSkip(AState);
  if (Source == nullptr) {
    return;
  }
  for (auto _ : AState) {
    benchmark::DoNotOptimize(TSkewCounts(Source->Letters, Source->Positions));
  }
  AState.counters["Bytes_per_letter"] = static_cast<double>(Source->Counts.MemoryBytes()) /
                                        static_cast<double>(Source->Letters.size());
  AState.SetItemsProcessed(AState.iterations() * static_cast<std::int64_t>(Source->Letters.size()));
}
BENCHMARK(BM_SkewCounts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SkewTable(benchmark::State& AState) {
  const TSequence* Source = SequenceOrSkip(AState);
  if (Source == nullptr) {
    return;
  }
  const TSkewWindows Windows{static_cast<std::uint64_t>(AState.range(1)), 0};
  for (auto _ : AState) {
    benchmark::DoNotOptimize(SkewTable(Source->Counts, Windows));
  }
  AState.counters["Windows"] =
      static_cast<double>(SkewWindowCount(Source->Counts.Positions(), Windows));
}
BENCHMARK(BM_SkewTable)
    ->ArgsProduct({{0, 1}, {0, 100, 1000}})
    ->ArgNames({"chr20", "window"})
    ->Unit(benchmark::kMillisecond);

// The table refilled into the memory of the last one, as a window that keeps its table does.
void BM_SkewTableRefilled(benchmark::State& AState) {
  const TSequence* Source = SequenceOrSkip(AState);
  if (Source == nullptr) {
    return;
  }
  const TSkewWindows Windows{static_cast<std::uint64_t>(AState.range(1)), 0};
  std::vector<TSkewRow> Table;
  FillSkewTable(Source->Counts, Windows, Table);
  for (auto _ : AState) {
    FillSkewTable(Source->Counts, Windows, Table);
    benchmark::DoNotOptimize(Table.data());
  }
}
BENCHMARK(BM_SkewTableRefilled)
    ->ArgsProduct({{0, 1}, {100, 1000}})
    ->ArgNames({"chr20", "window"})
    ->Unit(benchmark::kMillisecond);

void BM_SkewTableText(benchmark::State& AState) {
  const TSequence* Source = SequenceOrSkip(AState);
  if (Source == nullptr) {
    return;
  }
  for (auto _ : AState) {
    std::ostringstream Out;
    WriteSkewTable(Out, Source->Counts);
    benchmark::DoNotOptimize(Out.str().size());
  }
}
BENCHMARK(BM_SkewTableText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
