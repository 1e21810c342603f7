// Walk tracing at genome scale: the E. coli K-12 MG1655 chromosome (4,639,675 letters),
// unpacked once with zcat at start-up. One iteration is what a full redraw builds: the three
// frame walks and the whole-sequence walk, each into its own document, and their release.

#include "charts/ChartAssembly.h"
#include "tests/support/EColiGenome.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct TGenome {
  std::string Whole;
  std::array<std::string, 3> Frames;
};

// The letters of the first record's ORIGIN section, kept as the charts receive them. A small
// stand-in for the intake chain, so that this benchmark measures the charts alone.
const TGenome& Genome() {
  static const TGenome Genome = [] {
    TGenome genome;
    const std::string text = UnpackedEColiGenome();
    const std::size_t origin = text.find("\nORIGIN");
    const std::size_t end = text.find("\n//", origin);
    if (origin == std::string::npos) {
      return genome;
    }
    genome.Whole.reserve(text.size() / 2);
    for (std::size_t i = origin + 7; i < std::min(end, text.size()); ++i) {
      const char c = text[i];
      if (c == 'A' || c == 'C' || c == 'G' || c == 'T' || c == 'U' || c == 'a' || c == 'c' ||
          c == 'g' || c == 't' || c == 'u') {
        genome.Whole.push_back(c);
      }
    }
    for (std::size_t i = 0; i < genome.Whole.size(); ++i) {
      genome.Frames[i % 3].push_back(genome.Whole[i]);
    }
    return genome;
  }();
  return Genome;
}

bool HaveGenome(benchmark::State& AState) {
  if (Genome().Whole.empty()) {
    AState.SkipWithError("E_coli_K12_MG1655.gbk.gz not found or not readable");
    return false;
  }
  return true;
}

TChartSettings SettingsOf(const benchmark::State& AState) {
  TChartSettings settings;
  settings.Magnitude = AState.range(0) == 0 ? mgNatural : mgEqual;
  return settings;
}

// Both charts of a full redraw at the start-up scale 4.
void BM_DrawBothCharts(benchmark::State& AState) {
  if (!HaveGenome(AState)) {
    return;
  }
  const TGenome& genome = Genome();
  const std::array<std::string_view, 3> frames{genome.Frames[0], genome.Frames[1],
                                               genome.Frames[2]};
  const TChartSettings settings = SettingsOf(AState);
  for (auto _ : AState) {
    TPicRect picRect;
    TWalkChart ralvane = DrawMetaRalvane(frames, settings, 4, 4, picRect);
    TWalkChart selvane = DrawMetaSelvane(genome.Whole, settings, 4, 4, ralvane.AxesSpan());
    benchmark::DoNotOptimize(&ralvane.Document());
    benchmark::DoNotOptimize(&selvane.Document());
  }
  AState.SetItemsProcessed(AState.iterations() * 2 *
                           static_cast<std::int64_t>(genome.Whole.size()));
}
BENCHMARK(BM_DrawBothCharts)->Arg(0)->Arg(1)->ArgName("equal")->Unit(benchmark::kMillisecond);

// The walk alone, without a page: what the per-letter loop costs by itself.
void BM_TraceBoundsWhole(benchmark::State& AState) {
  if (!HaveGenome(AState)) {
    return;
  }
  const TChartSettings settings = SettingsOf(AState);
  for (auto _ : AState) {
    TPicRect picRect;
    TraceBounds(Genome().Whole, settings, 0, 0, 4, 4, picRect);
    benchmark::DoNotOptimize(picRect);
  }
  AState.SetItemsProcessed(AState.iterations() * static_cast<std::int64_t>(Genome().Whole.size()));
}
BENCHMARK(BM_TraceBoundsWhole)->Arg(0)->ArgName("equal")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
