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
  static const TGenome Loaded = [] {
    TGenome Made;
    const std::string Text = UnpackedEColiGenome();
    const std::size_t Origin = Text.find("\nORIGIN");
    const std::size_t End = Text.find("\n//", Origin);
    if (Origin == std::string::npos) {
      return Made;
    }
    Made.Whole.reserve(Text.size() / 2);
    for (std::size_t I = Origin + 7; I < std::min(End, Text.size()); ++I) {
      const char C = Text[I];
      if (C == 'A' || C == 'C' || C == 'G' || C == 'T' || C == 'U' || C == 'a' || C == 'c' ||
          C == 'g' || C == 't' || C == 'u') {
        Made.Whole.push_back(C);
      }
    }
    for (std::size_t I = 0; I < Made.Whole.size(); ++I) {
      Made.Frames[I % 3].push_back(Made.Whole[I]);
    }
    return Made;
  }();
  return Loaded;
}

bool HaveGenome(benchmark::State& AState) {
  if (Genome().Whole.empty()) {
    AState.SkipWithError("E_coli_K12_MG1655.gbk.gz not found or not readable");
    return false;
  }
  return true;
}

TChartSettings SettingsOf(const benchmark::State& AState) {
  TChartSettings Settings;
  Settings.Magnitude = AState.range(0) == 0 ? mgNatural : mgEqual;
  return Settings;
}

// Both charts of a full redraw at the start-up scale 4.
void BM_DrawBothCharts(benchmark::State& AState) {
  if (!HaveGenome(AState)) {
    return;
  }
  const TGenome& Letters = Genome();
  const std::array<std::string_view, 3> Frames{Letters.Frames[0], Letters.Frames[1],
                                               Letters.Frames[2]};
  const TChartSettings Settings = SettingsOf(AState);
  for (auto _ : AState) {
    TPicRect PicRect;
    TWalkChart Ralvane = DrawMetaRalvane(Frames, Settings, 4, 4, PicRect);
    TWalkChart Selvane = DrawMetaSelvane(Letters.Whole, Settings, 4, 4, Ralvane.AxesSpan());
    benchmark::DoNotOptimize(&Ralvane.Document());
    benchmark::DoNotOptimize(&Selvane.Document());
  }
  AState.SetItemsProcessed(AState.iterations() * 2 *
                           static_cast<std::int64_t>(Letters.Whole.size()));
}
BENCHMARK(BM_DrawBothCharts)->Arg(0)->Arg(1)->ArgName("equal")->Unit(benchmark::kMillisecond);

// The walk alone, without a page: what the per-letter loop costs by itself.
void BM_TraceBoundsWhole(benchmark::State& AState) {
  if (!HaveGenome(AState)) {
    return;
  }
  const TChartSettings Settings = SettingsOf(AState);
  for (auto _ : AState) {
    TPicRect PicRect;
    TraceBounds(Genome().Whole, Settings, 0, 0, 4, 4, PicRect);
    benchmark::DoNotOptimize(PicRect);
  }
  AState.SetItemsProcessed(AState.iterations() * static_cast<std::int64_t>(Genome().Whole.size()));
}
BENCHMARK(BM_TraceBoundsWhole)->Arg(0)->ArgName("equal")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
