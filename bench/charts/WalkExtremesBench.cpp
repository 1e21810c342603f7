// The walk extremes table of the E. coli K-12 MG1655 chromosome (4,639,675 letters), unpacked
// once with zcat and taken through the intake at start-up. BM_RalvaneExtremes walks the three
// frames, BM_SelvaneExtremes the whole sequence, each with Natural (0) and Equal (1)
// magnitudes; BM_ExtremesTable is what ralvane-export --extremes computes after reading the
// file: the letters, the frames dealt from them, the three frame rows and their text.
// The whole program is timed by bench/scripts/export_extremes.sh.

#include "bench/support/EColiGenome.h"
#include "bench/support/MagnitudeArg.h"
#include "charts/WalkExtremes.h"
#include "intake/Nucleotides.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_RalvaneExtremes(benchmark::State& AState) {
  if (!HaveEColiGenome(AState)) {
    return;
  }
  const std::array<std::string_view, 3> Views = EColiGenome().FrameViews();
  const TChartSettings Settings = MagnitudeArgSettings(AState);
  for (auto _ : AState) {
    benchmark::DoNotOptimize(RalvaneExtremes(Views, Settings));
  }
  AState.SetItemsProcessed(AState.iterations() *
                           static_cast<std::int64_t>(EColiGenome().Strings.WholeSequence.size()));
}
BENCHMARK(BM_RalvaneExtremes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SelvaneExtremes(benchmark::State& AState) {
  if (!HaveEColiGenome(AState)) {
    return;
  }
  const std::string& Whole = EColiGenome().Strings.WholeSequence;
  const TChartSettings Settings = MagnitudeArgSettings(AState);
  for (auto _ : AState) {
    benchmark::DoNotOptimize(SelvaneExtremes(Whole, Settings));
  }
  AState.SetItemsProcessed(AState.iterations() * static_cast<std::int64_t>(Whole.size()));
}
BENCHMARK(BM_SelvaneExtremes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ExtremesTable(benchmark::State& AState) {
  if (!HaveEColiGenome(AState)) {
    return;
  }
  const TChartSettings Settings;
  for (auto _ : AState) {
    const std::string Whole = SourceToWholeSequence(EColiGenome().Source);
    const TFrameStrings Frames = DealFrames(Whole);
    const std::array<std::string_view, 3> Views{Frames[0], Frames[1], Frames[2]};
    benchmark::DoNotOptimize(ExtremesTable(RalvaneExtremes(Views, Settings), {}));
  }
}
BENCHMARK(BM_ExtremesTable)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
