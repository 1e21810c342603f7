// The figure of the E. coli K-12 MG1655 three-frame chart (4,639,675 letters, three walks of
// 1.5 million steps): its layout (WalkFigure) and its SVG (WriteFigureSvg, every step written),
// as ralvane-export --figure makes them once the chart is built. Skipped when the genome is
// absent.

#include "charts/ChartAssembly.h"
#include "charts/FigureSvg.h"
#include "intake/Extraction.h"
#include "tests/support/EColiGenome.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <ostream>
#include <streambuf>

namespace {

// The E. coli three-frame chart at scale 4, as the exporter builds it; null without the genome.
const TWalkChart* EColiChart() {
  static const std::unique_ptr<TWalkChart> Chart = []() -> std::unique_ptr<TWalkChart> {
    const std::string Whole = SourceToWholeSequence(UnpackedEColiGenome());
    if (Whole.empty()) {
      return nullptr;
    }
    const TFrameStrings Frames = DealFrames(Whole);
    return std::make_unique<TWalkChart>(
        DrawMetaRalvane({Frames[0], Frames[1], Frames[2]}, TChartSettings{}, 4, 4, TPicRect{}));
  }();
  return Chart.get();
}

// Counts what is written, keeping nothing.
class TCountingBuffer : public std::streambuf {
public:
  std::size_t Written = 0;

protected:
  int_type overflow(int_type AChar) override {
    ++Written;
    return traits_type::not_eof(AChar);
  }
  std::streamsize xsputn(const char*, std::streamsize ACount) override {
    Written += static_cast<std::size_t>(ACount);
    return ACount;
  }
};

void BM_FigureSvgOfEColi(benchmark::State& AState) {
  const TWalkChart* Chart = EColiChart();
  if (Chart == nullptr) {
    AState.SkipWithError("E_coli_K12_MG1655.gbk.gz is absent");
    return;
  }
  const TFigureStyle Style = FigureStyleOf(FigurePageWidthMm, FigurePageHeightMm);
  std::size_t Bytes = 0;
  for (auto _ : AState) {
    TCountingBuffer Buffer;
    std::ostream Out(&Buffer);
    WriteFigureSvg(Out, WalkFigure(*Chart, 4, Style, "E. coli"), "mm");
    Bytes = Buffer.Written;
  }
  AState.counters["MB"] = static_cast<double>(Bytes) / 1e6;
}
BENCHMARK(BM_FigureSvgOfEColi)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
