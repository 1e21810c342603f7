// Building, destroying, rendering and writing documents with walk-sized paths.
#include "vector/SVGVectorialWriter.h"
#include "vector/VectorialDocument.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <span>
#include <streambuf>
#include <vector>

namespace {

// A walk-like path: unit steps in the four directions, as the charts build them.
std::unique_ptr<TvVectorialDocument> WalkDocument(std::int64_t ASegments) {
  auto Document = std::make_unique<TvVectorialDocument>();
  TvVectorialPage* Page = Document->AddPage();
  Page->Clear();
  Page->StartPath(0, 0);
  Page->SetPenWidth(2);
  std::int64_t X = 0;
  std::int64_t Y = 0;
  std::uint32_t State = 12345;
  for (std::int64_t I = 0; I < ASegments; ++I) {
    State = State * 1664525u + 1013904223u;
    switch (State >> 30) {
    case 0:
      X -= 4;
      break;
    case 1:
      X += 8;
      break;
    case 2:
      Y += 16;
      break;
    default:
      Y -= 12;
    }
    Page->AddLineToPath(static_cast<double>(X), static_cast<double>(Y));
  }
  Page->EndPath();
  return Document;
}

// A surface that only sums what it is given, so that the renderer's own work is measured.
// With a visible area it lets the renderer leave out the runs that cannot reach it.
class TSummingSurface : public TvDrawingSurface {
public:
  explicit TSummingSurface(bool AWithArea) : FWithArea(AWithArea) {}

  std::int64_t Sum = 0;

  void SetPenColor(const TvColor& AColor) override { Sum += AColor.Red; }
  void SetPenWidth(std::int32_t AWidth) override { Sum += AWidth; }
  void SetPenStyle(TvPenStyle AStyle) override { Sum += AStyle; }
  void SetBrushColor(const TvColor& AColor) override { Sum += AColor.Blue; }
  void SetBrushStyle(TvBrushStyle AStyle) override { Sum += AStyle; }
  void MoveTo(std::int32_t AX, std::int32_t AY) override { Sum += AX ^ AY; }
  void Line(std::int32_t AX1, std::int32_t AY1, std::int32_t AX2, std::int32_t AY2) override {
    Sum += (AX1 ^ AY1) + (AX2 ^ AY2);
  }
  void Polygon(std::span<const TvSurfacePoint> APoints) override {
    Sum += static_cast<std::int64_t>(APoints.size());
  }
  void EllipticalArc(std::int32_t, std::int32_t, std::int32_t, std::int32_t, TvSurfacePoint,
                     TvSurfacePoint) override {}
  void PushClipRegion(const std::vector<std::vector<TvSurfacePoint>>&, TvClipMode) override {}
  void PopClipRegion() override {}
  bool GetVisibleArea(TvSurfaceArea& AArea) const override {
    AArea = {0, 0, 470, 400};
    return FWithArea;
  }

private:
  bool FWithArea;
};

// Painting a walk as a chart redraw does: flipped, the origin at the bottom of a 470 x 400
// view; the second argument says whether the surface tells its visible area.
void BM_RenderPath(benchmark::State& AState) {
  const auto Document = WalkDocument(AState.range(0));
  const TvVectorialPage& Page = *Document->GetPageAsVectorial(0);
  TSummingSurface Surface(AState.range(1) != 0);
  for (auto _ : AState) {
    DrawVectorialToCanvas(&Page, Surface, 0, 400, 1.0, -1.0);
  }
  benchmark::DoNotOptimize(Surface.Sum);
  AState.counters["segments_per_s"] = benchmark::Counter(
      static_cast<double>(AState.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RenderPath)
    ->Args({1'000'000, 0})
    ->Args({1'000'000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

class TNullBuffer : public std::streambuf {
protected:
  int_type overflow(int_type ACh) override { return traits_type::not_eof(ACh); }
  std::streamsize xsputn(const char*, std::streamsize ACount) override { return ACount; }
};

void BM_BuildPath(benchmark::State& AState) {
  const std::int64_t Segments = AState.range(0);
  std::size_t Bytes = 0;
  for (auto _ : AState) {
    auto Document = WalkDocument(Segments);
    const auto* Path = static_cast<const TPath*>(Document->GetPageAsVectorial(0)->GetEntity(0));
    Bytes = Path->SegmentStorageBytes();
    benchmark::DoNotOptimize(Path);
    AState.PauseTiming();
    Document.reset();
    AState.ResumeTiming();
  }
  AState.counters["bytes_per_segment"] = static_cast<double>(Bytes) / static_cast<double>(Segments);
  AState.counters["segments_per_s"] = benchmark::Counter(
      static_cast<double>(Segments), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BuildPath)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DestroyPath(benchmark::State& AState) {
  for (auto _ : AState) {
    AState.PauseTiming();
    auto Document = WalkDocument(AState.range(0));
    AState.ResumeTiming();
    Document.reset();
  }
}
BENCHMARK(BM_DestroyPath)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteSVGToStream(benchmark::State& AState) {
  const auto Document = WalkDocument(AState.range(0));
  TNullBuffer Buffer;
  std::ostream Out(&Buffer);
  for (auto _ : AState) {
    Document->WriteToStream(Out, vfSVG);
  }
}
BENCHMARK(BM_WriteSVGToStream)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteSVGFile(benchmark::State& AState) {
  const auto Document = WalkDocument(AState.range(0));
  const std::string Target =
      (std::filesystem::temp_directory_path() / "ralvane-bench-walk.svg").string();
  for (auto _ : AState) {
    Document->WriteToFile(Target, vfSVG);
  }
  AState.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(Target)) / 1e6;
  std::filesystem::remove(Target);
}
BENCHMARK(BM_WriteSVGFile)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
  TvSVGVectorialWriter::Register();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
