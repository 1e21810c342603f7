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
  auto document = std::make_unique<TvVectorialDocument>();
  TvVectorialPage* page = document->AddPage();
  page->StartPath(0, 0);
  page->SetPenWidth(2);
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::uint32_t state = 99;
  for (std::int64_t i = 0; i < ASteps; ++i) {
    state = state * 1664525u + 1013904223u;
    const int kind = static_cast<int>(state >> 30);
    x += kind == 0 ? -AScale : kind == 1 ? 2 * AScale : 0;
    y += kind == 2 ? 4 * AScale : kind == 3 ? -3 * AScale : 0;
    page->AddLineToPath(static_cast<double>(x), static_cast<double>(y));
  }
  page->EndPath();
  return document;
}

void BM_PaintWalk(benchmark::State& state) {
  const auto document = DriftingWalk(state.range(0), static_cast<int>(state.range(1)));
  QImage image(470, 400, QImage::Format_RGB32);
  for (auto _ : state) {
    image.fill(Qt::white);
    TQImageSurface surface(image);
    DrawVectorialToCanvas(document->GetPageAsVectorial(0), surface, 0, image.height(), 1.0, -1.0);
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
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
