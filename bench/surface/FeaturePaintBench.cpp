// Part of surface_bench, whose main starts the QGuiApplication.
// View, Features on the E. coli K-12 MG1655 chromosome (4,639,675 letters, its CDS, rRNA and
// tRNA): a Whole Walk paint of the whole-sequence chart into 1000 x 800 pixels without the
// features (0) and with them (1), the difference being the overlay's cost per paint; and working
// out the stretches, which a page does once per chart.

#include "app/surface/ChartPicture.h"
#include "charts/ChartAssembly.h"
#include "charts/FeatureOverlay.h"
#include "intake/Extraction.h"
#include "intake/FeatureTable.h"
#include "tests/support/EColiGenome.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// The genome's whole-sequence chart as the window builds it at start-up settings (scale 1), and
// its features of the default types; built once, nothing when the genome is absent.
struct TGenome {
  TLetterPositions Positions;
  std::optional<TWalkChart> Chart;
  std::vector<TFeature> Features;
};

const TGenome& Genome() {
  static const TGenome Made = [] {
    TGenome Genome;
    const std::string Text = UnpackedEColiGenome();
    if (Text.empty()) {
      return Genome;
    }
    const std::string Letters = SourceToWholeSequence(Text, &Genome.Positions);
    TPicRect Bounds;
    Genome.Chart = DrawMetaSelvane(Letters, TChartSettings{}, 1, 1, Bounds);
    Genome.Features = FeaturesOfTypes(ReadFeatureTable(Text).Features, DefaultFeatureTypes());
    return Genome;
  }();
  return Made;
}

void BM_WholeWalkPaintEColiFeatures(benchmark::State& AState) {
  const TGenome& Made = Genome();
  if (!Made.Chart) {
    AState.SkipWithError("E_coli_K12_MG1655.gbk.gz is absent or zcat failed; nothing measured");
    return;
  }
  const QSize Size(1000, 800);
  const TViewTransform View = WholeWalkView(*Made.Chart, Size);
  TChartPicture Picture{&*Made.Chart, View.PageScale, {}, {}};
  if (AState.range(0) != 0) {
    Picture.Overlays.Stretches =
        FeatureStretches(TWalkLocator(*Made.Chart), Made.Features, Made.Positions);
  }
  QImage Image(Size, QImage::Format_RGB32);
  for (auto _ : AState) {
    AState.PauseTiming();
    Image.fill(Qt::white);
    AState.ResumeTiming();
    PaintPicture(Image, Picture, View);
  }
  AState.counters["Stretches"] = static_cast<double>(Picture.Overlays.Stretches.size());
}
BENCHMARK(BM_WholeWalkPaintEColiFeatures)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_FeatureStretchesEColi(benchmark::State& AState) {
  const TGenome& Made = Genome();
  if (!Made.Chart) {
    AState.SkipWithError("E_coli_K12_MG1655.gbk.gz is absent or zcat failed; nothing measured");
    return;
  }
  for (auto _ : AState) {
    benchmark::DoNotOptimize(
        FeatureStretches(TWalkLocator(*Made.Chart), Made.Features, Made.Positions));
  }
}
BENCHMARK(BM_FeatureStretchesEColi)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
