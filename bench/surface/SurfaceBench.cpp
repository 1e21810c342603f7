// Painting a genome-sized walk onto a chart-sized image, as every redraw does; and the whole
// walk of human chromosome 20 shrunk to fit an image.
#include "app/surface/QImageSurface.h"
#include "bench/support/Chromosome20.h"
#include "charts/ChartAssembly.h"
#include "vector/VectorialDocument.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

// A walk with a drift, like a real genome's: most of it runs far outside the view.
std::unique_ptr<TvVectorialDocument> DriftingWalk(std::int64_t ASteps, int AScale) {
  auto Document = std::make_unique<TvVectorialDocument>();
  TvVectorialPage* Page = Document->AddPage();
  Page->StartPath(0, 0);
  Page->SetPenWidth(2);
  std::int64_t X = 0;
  std::int64_t Y = 0;
  std::uint32_t State = 99;
  for (std::int64_t I = 0; I < ASteps; ++I) {
    State = State * 1664525u + 1013904223u;
    const int Kind = static_cast<int>(State >> 30);
    X += Kind == 0 ? -AScale : Kind == 1 ? 2 * AScale : 0;
    Y += Kind == 2 ? 4 * AScale : Kind == 3 ? -3 * AScale : 0;
    Page->AddLineToPath(static_cast<double>(X), static_cast<double>(Y));
  }
  Page->EndPath();
  return Document;
}

void BM_PaintWalk(benchmark::State& AState) {
  const auto Document = DriftingWalk(AState.range(0), static_cast<int>(AState.range(1)));
  QImage Image(470, 400, QImage::Format_RGB32);
  for (auto _ : AState) {
    Image.fill(Qt::white);
    TQImageSurface Surface(Image);
    DrawVectorialToCanvas(Document->GetPageAsVectorial(0), Surface, 0, Image.height(), 1.0, -1.0);
  }
}
BENCHMARK(BM_PaintWalk)
    ->Args({4'639'675, 4})
    ->Args({4'639'675, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The mapping that fits ABounds into an image of AWidth x AHeight pixels with one multiplier
// for both axes (the aspect kept), centred, y upwards.
struct TFit {
  std::int32_t DestX;
  std::int32_t DestY;
  double Mul;
};

TFit FitInto(const TPicRect& ABounds, int AWidth, int AHeight) {
  const double Width = static_cast<double>(std::max<std::int64_t>(1, ABounds.XMax - ABounds.XMin));
  const double Height = static_cast<double>(std::max<std::int64_t>(1, ABounds.YMax - ABounds.YMin));
  const double Mul = std::min((AWidth - 1) / Width, (AHeight - 1) / Height);
  const double Left = (AWidth - 1 - Width * Mul) / 2;
  const double Bottom = (AHeight - 1 - Height * Mul) / 2;
  return TFit{
      static_cast<std::int32_t>(Left - static_cast<double>(ABounds.XMin) * Mul),
      static_cast<std::int32_t>(AHeight - 1 - Bottom + static_cast<double>(ABounds.YMin) * Mul),
      Mul};
}

// The paint alone: the image is cleared outside the timing. FirstPaint_ms is the first paint
// of the process, UnitsPerPixel the page units per pixel (1 / multiplier), Segments the walk's
// steps. RALVANE_BENCH_SAVE_IMAGE=FILE.png saves the last painted image, to look at.
void BM_PaintChromosome20Fit(benchmark::State& AState) {
  const std::optional<TWalkChart>& Chart = Chromosome20Chart();
  if (!Chart) {
    AState.SkipWithError("human_chr20.fa.gz not found");
    return;
  }
  QImage Image(1000, 800, QImage::Format_RGB32);
  const TFit Fit = FitInto(Chart->AxesSpan(), Image.width(), Image.height());
  const TvVectorialPage* Page = Chart->Document().GetPageAsVectorial(0);
  // The first paint of the process, kept across the runs Google Benchmark makes of this
  // function while it settles the iteration count.
  static double First = -1;
  for (auto _ : AState) {
    AState.PauseTiming();
    Image.fill(Qt::white);
    AState.ResumeTiming();
    const auto Start = std::chrono::steady_clock::now();
    {
      TQImageSurface Surface(Image);
      DrawVectorialToCanvas(Page, Surface, Fit.DestX, Fit.DestY, Fit.Mul, -Fit.Mul);
    }
    if (First < 0) {
      First = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start)
                  .count();
    }
  }
  AState.counters["FirstPaint_ms"] = First;
  AState.counters["UnitsPerPixel"] = 1 / Fit.Mul;
  AState.counters["Segments"] = static_cast<double>(Chart->Walks()[0].Traced.Walked.Count);
  if (!qEnvironmentVariableIsEmpty("RALVANE_BENCH_SAVE_IMAGE")) {
    Image.save(qEnvironmentVariable("RALVANE_BENCH_SAVE_IMAGE"));
  }
}
BENCHMARK(BM_PaintChromosome20Fit)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QGuiApplication Application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
