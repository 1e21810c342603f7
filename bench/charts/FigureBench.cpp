// The figure of the E. coli K-12 MG1655 three-frame chart (4,639,675 letters, three walks of
// 1.5 million steps): its layout (WalkFigure) and its SVG (WriteFigureSvg, every step written),
// as ralvane-export --figure makes them once the chart is built. Skipped when the genome is
// absent.

#include "bench/support/CountingBuffer.h"
#include "bench/support/EColiGenome.h"
#include "charts/ChartAssembly.h"
#include "charts/FigureSvg.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <ostream>

namespace {

// The E. coli three-frame chart at scale 4, as the exporter builds it; null without the genome.
const TWalkChart* EColiChart() {
  static const std::unique_ptr<TWalkChart> Chart = []() -> std::unique_ptr<TWalkChart> {
    if (EColiGenome().Strings.WholeSequence.empty()) {
      return nullptr;
    }
    return std::make_unique<TWalkChart>(
        DrawMetaRalvane(EColiGenome().FrameViews(), TChartSettings{}, 4, 4, TPicRect{}));
  }();
  return Chart.get();
}

void BM_FigureSvgOfEColi(benchmark::State& AState) {
  const TWalkChart* Chart = EColiChart();
  if (Chart == nullptr) {
    AState.SkipWithError("E_coli_K12_MG1655.gbk.gz is absent");
    return;
  }
  const TFigureStyle Style = FigureStyleOf(FigurePageWidthMm, FigurePageHeightMm);
  std::int64_t Bytes = 0;
  for (auto _ : AState) {
    TCountingBuffer Buffer;
    std::ostream Out(&Buffer);
    WriteFigureSvg(Out, WalkFigure(*Chart, 4, Style, "E. coli"), "mm");
    Bytes = Buffer.Bytes;
  }
  AState.counters["MB"] = static_cast<double>(Bytes) / 1e6;
}
BENCHMARK(BM_FigureSvgOfEColi)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
