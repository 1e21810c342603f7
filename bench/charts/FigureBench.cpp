// The figure of E. coli K-12 MG1655 (4,639,675 letters) as ralvane-export --figure makes it once
// the chart is built: the three-frame chart (three walks of 1.5 million steps, Natural) and the
// whole-sequence chart (one walk of 4.6 million steps, Equal). Its layout with the walks thinned to
// the page's detail (WalkFigure), counter Points the points kept of every walk's, and then its SVG
// (WriteFigureSvg), counter MB. Skipped when the genome is absent.

#include "bench/support/CountingBuffer.h"
#include "bench/support/EColiGenome.h"
#include "charts/ChartAssembly.h"
#include "charts/FigureSvg.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <ostream>

namespace {

// The E. coli charts at scale 4, as the exporter builds them: the three frames' with Natural
// magnitudes and the whole sequence's with Equal ones; none without the genome.
struct TEColiCharts {
  std::unique_ptr<TWalkChart> Frames;
  std::unique_ptr<TWalkChart> Whole;
};

const TWalkChart* EColiChart(bool AWhole) {
  static const TEColiCharts Charts = [] {
    TEColiCharts Made;
    if (EColiGenome().Strings.WholeSequence.empty()) {
      return Made;
    }
    TChartSettings Equal;
    Equal.Magnitude = mgEqual;
    Made.Frames = std::make_unique<TWalkChart>(
        DrawMetaRalvane(EColiGenome().FrameViews(), TChartSettings{}, 4, 4, TPicRect{}));
    Made.Whole = std::make_unique<TWalkChart>(
        DrawMetaSelvane(EColiGenome().Strings.WholeSequence, Equal, 4, 4, TPicRect{}));
    return Made;
  }();
  return AWhole ? Charts.Whole.get() : Charts.Frames.get();
}

// The chart the benchmark's argument asks for (1: the whole sequence), or null, the benchmark
// skipped, without the genome.
const TWalkChart* ChartOrSkip(benchmark::State& AState) {
  const TWalkChart* Chart = EColiChart(AState.range(0) != 0);
  if (Chart == nullptr) {
    AState.SkipWithError("E_coli_K12_MG1655.gbk.gz is absent");
  }
  return Chart;
}

TFigureStyle A4Style() {
  TFigureStyle Style = FigureStyleOf(FigurePageWidthMm, FigurePageHeightMm);
  Style.FitWalk = true;
  return Style;
}

void BM_WalkFigureOfEColi(benchmark::State& AState) {
  const TWalkChart* Chart = ChartOrSkip(AState);
  if (Chart == nullptr) {
    return;
  }
  const TFigureStyle Style = A4Style();
  std::size_t Points = 0;
  for (auto _ : AState) {
    const TFigure Figure = WalkFigure(*Chart, 4, Style, "E. coli");
    Points = 0;
    for (const TFigureWalk& Walk : Figure.Walks) {
      Points += Walk.Points.size();
    }
  }
  AState.counters["Points"] = static_cast<double>(Points);
}
BENCHMARK(BM_WalkFigureOfEColi)->ArgName("whole")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FigureSvgOfEColi(benchmark::State& AState) {
  const TWalkChart* Chart = ChartOrSkip(AState);
  if (Chart == nullptr) {
    return;
  }
  const TFigureStyle Style = A4Style();
  std::int64_t Bytes = 0;
  for (auto _ : AState) {
    TCountingBuffer Buffer;
    std::ostream Out(&Buffer);
    WriteFigureSvg(Out, WalkFigure(*Chart, 4, Style, "E. coli"), "mm");
    Bytes = Buffer.Bytes;
  }
  AState.counters["MB"] = static_cast<double>(Bytes) / 1e6;
}
BENCHMARK(BM_FigureSvgOfEColi)->ArgName("whole")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
