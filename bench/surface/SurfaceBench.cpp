// Painting a genome-sized walk onto a chart-sized image, as every redraw does.
#include "app/surface/QImageSurface.h"
#include "vector/VectorialDocument.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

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
