// Walk tracing at genome scale: the E. coli K-12 MG1655 chromosome (4,639,675 letters),
// unpacked once with zcat and taken through the intake before the clock starts. One iteration is
// what a full redraw builds: the three frame walks and the whole-sequence walk, each into its own
// document, and their release. BM_FirstDrawBothCharts builds them once, as the first thing the
// process does after reading the letters (run it alone, with --benchmark_filter, to see what a user
// waits for on the first File, Open), also for human chromosome 20 (59,505,520 letters).

#include "bench/support/Chromosome20.h"
#include "bench/support/EColiGenome.h"
#include "bench/support/MagnitudeArg.h"
#include "charts/ChartAssembly.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

// The letters of E. coli (0) or human chromosome 20 (1) as the charts receive them, read once;
// empty strings when the file cannot be read.
const TSequenceStrings& Letters(std::int64_t AGenome) {
  if (AGenome == 0) {
    return EColiGenome().Strings;
  }
  static const TSequenceStrings Chromosome = SequenceStringsOf(Chromosome20Letters());
  return Chromosome;
}

// Bytes of the process's resident memory now.
double ResidentBytes() {
  std::ifstream Statm("/proc/self/statm");
  double Pages = 0;
  double Resident = 0;
  Statm >> Pages >> Resident;
  return Resident * 4096.0;
}

// Bytes the walks of a chart keep for their segments (render index included) and their count.
void AddWalkBytes(const TWalkChart& AChart, double& ABytes, double& ASegments) {
  const TvVectorialPage& Page = *AChart.Document().GetPageAsVectorial(0);
  for (const TChartWalk& Walk : AChart.Walks()) {
    const auto& Path =
        dynamic_cast<const TPath&>(*Page.GetEntity(static_cast<std::uint32_t>(Walk.Entity)));
    ABytes += static_cast<double>(Path.SegmentStorageBytes() + Path.RenderIndexBytes());
    ASegments += Path.Len;
  }
}

// Both charts built once, at the start-up scale 4 with Natural magnitudes, of E. coli
// (genome:0) or human chromosome 20 (genome:1). The letters are read before the clock starts.
// Counters: the walks' bytes per segment, their megabytes, and how much the resident memory
// grew while building (the charts still held).
void BM_FirstDrawBothCharts(benchmark::State& AState) {
  const TSequenceStrings& Genome = Letters(AState.range(0));
  if (Genome.WholeSequence.empty()) {
    AState.SkipWithError("genome file not found or not readable");
    return;
  }
  const std::array<std::string_view, 3> Frames{Genome.Frames[0], Genome.Frames[1],
                                               Genome.Frames[2]};
  const TChartSettings Settings;
  double Bytes = 0;
  double Segments = 0;
  double Grown = 0;
  for (auto _ : AState) {
    const double Before = ResidentBytes();
    TPicRect PicRect;
    TWalkChart Ralvane = DrawMetaRalvane(Frames, Settings, 4, 4, PicRect);
    TWalkChart Selvane = DrawMetaSelvane(Genome.WholeSequence, Settings, 4, 4, Ralvane.AxesSpan());
    AState.PauseTiming();
    Grown = ResidentBytes() - Before;
    Bytes = 0;
    Segments = 0;
    AddWalkBytes(Ralvane, Bytes, Segments);
    AddWalkBytes(Selvane, Bytes, Segments);
    AState.ResumeTiming();
  }
  AState.counters["walk_bytes_per_segment"] = Bytes / Segments;
  AState.counters["walk_MB"] = Bytes / 1e6;
  AState.counters["rss_growth_MB"] = Grown / 1e6;
}
BENCHMARK(BM_FirstDrawBothCharts)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("genome")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Both charts of a full redraw at the start-up scale 4.
void BM_DrawBothCharts(benchmark::State& AState) {
  if (!HaveEColiGenome(AState)) {
    return;
  }
  const std::string& Whole = EColiGenome().Strings.WholeSequence;
  const std::array<std::string_view, 3> Frames = EColiGenome().FrameViews();
  const TChartSettings Settings = MagnitudeArgSettings(AState);
  for (auto _ : AState) {
    TPicRect PicRect;
    TWalkChart Ralvane = DrawMetaRalvane(Frames, Settings, 4, 4, PicRect);
    TWalkChart Selvane = DrawMetaSelvane(Whole, Settings, 4, 4, Ralvane.AxesSpan());
    benchmark::DoNotOptimize(&Ralvane.Document());
    benchmark::DoNotOptimize(&Selvane.Document());
  }
  AState.SetItemsProcessed(AState.iterations() * 2 * static_cast<std::int64_t>(Whole.size()));
}
BENCHMARK(BM_DrawBothCharts)->Arg(0)->Arg(1)->ArgName("equal")->Unit(benchmark::kMillisecond);

// The walk alone, without a page: what the per-letter loop costs by itself.
void BM_TraceBoundsWhole(benchmark::State& AState) {
  if (!HaveEColiGenome(AState)) {
    return;
  }
  const std::string& Whole = EColiGenome().Strings.WholeSequence;
  const TChartSettings Settings = MagnitudeArgSettings(AState);
  for (auto _ : AState) {
    TPicRect PicRect;
    TraceBounds(Whole, Settings, 0, 0, 4, 4, PicRect);
    benchmark::DoNotOptimize(PicRect);
  }
  AState.SetItemsProcessed(AState.iterations() * static_cast<std::int64_t>(Whole.size()));
}
BENCHMARK(BM_TraceBoundsWhole)->Arg(0)->ArgName("equal")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
