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

// A walk-like path: steps of the four Natural lengths at scale 4, as the charts build them.
// Its lines go to the page one by one (AddLineToPath) or in batches of 1024 (AddLinesToPath,
// as BranchDraw does). With AChain the path is turned into a chain of segment objects
// afterwards, the way paths that are not walks are kept.
std::unique_ptr<TvVectorialDocument> WalkDocument(std::int64_t ASegments, bool ABatched = false,
                                                  bool AChain = false) {
  auto Document = std::make_unique<TvVectorialDocument>();
  TvVectorialPage* Page = Document->AddPage();
  Page->Clear();
  Page->StartPath(0, 0);
  Page->SetPenWidth(2);
  std::int64_t X = 0;
  std::int64_t Y = 0;
  std::uint32_t State = 12345;
  std::vector<TvWholePoint> Batch;
  Batch.reserve(1024);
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
    if (!ABatched) {
      Page->AddLineToPath(static_cast<double>(X), static_cast<double>(Y));
      continue;
    }
    Batch.push_back({X, Y});
    if (Batch.size() == 1024) {
      Page->AddLinesToPath(Batch);
      Batch.clear();
    }
  }
  Page->AddLinesToPath(Batch);
  TPath* Path = Page->EndPath();
  if (AChain) {
    Path->ConvertToChain();
  }
  return Document;
}

const TPath& OnlyPath(const TvVectorialDocument& ADocument) {
  return static_cast<const TPath&>(*ADocument.GetPageAsVectorial(0)->GetEntity(0));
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
// view; the second argument says whether the surface tells its visible area, the third whether
// the walk is a chain of segment objects rather than compact.
void BM_RenderPath(benchmark::State& AState) {
  const auto Document = WalkDocument(AState.range(0), true, AState.range(2) != 0);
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
    ->ArgNames({"segments", "area", "chain"})
    ->Args({1'000'000, 0, 0})
    ->Args({1'000'000, 1, 0})
    ->Args({1'000'000, 0, 1})
    ->Args({1'000'000, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

class TNullBuffer : public std::streambuf {
protected:
  int_type overflow(int_type ACh) override { return traits_type::not_eof(ACh); }
  std::streamsize xsputn(const char*, std::streamsize ACount) override { return ACount; }
};

// Building a walk of 10 million lines one by one (batched:0) or in batches (batched:1), and
// releasing it outside the clock. Counters: bytes per segment held for the points and for the
// render index.
void BM_BuildPath(benchmark::State& AState) {
  const std::int64_t Segments = AState.range(0);
  std::size_t PointBytes = 0;
  std::size_t IndexBytes = 0;
  for (auto _ : AState) {
    auto Document = WalkDocument(Segments, AState.range(1) != 0);
    const TPath& Path = OnlyPath(*Document);
    PointBytes = Path.SegmentStorageBytes();
    IndexBytes = Path.RenderIndexBytes();
    benchmark::DoNotOptimize(&Path);
    AState.PauseTiming();
    Document.reset();
    AState.ResumeTiming();
  }
  AState.counters["bytes_per_segment"] =
      static_cast<double>(PointBytes) / static_cast<double>(Segments);
  AState.counters["index_bytes_per_segment"] =
      static_cast<double>(IndexBytes) / static_cast<double>(Segments);
  AState.counters["segments_per_s"] = benchmark::Counter(
      static_cast<double>(Segments), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BuildPath)
    ->ArgNames({"segments", "batched"})
    ->Args({10'000'000, 0})
    ->Args({10'000'000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Releasing a walk of 10 million lines, compact (chain:0) or as a chain (chain:1). Building it
// costs far more than releasing it, so the count of runs is fixed.
void BM_DestroyPath(benchmark::State& AState) {
  for (auto _ : AState) {
    AState.PauseTiming();
    auto Document = WalkDocument(AState.range(0), true, AState.range(1) != 0);
    AState.ResumeTiming();
    Document.reset();
  }
}
BENCHMARK(BM_DestroyPath)
    ->ArgNames({"segments", "chain"})
    ->Args({10'000'000, 0})
    ->Args({10'000'000, 1})
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Writing a walk of a million lines, compact (chain:0) or as a chain (chain:1), to a stream
// that drops the bytes.
void BM_WriteSVGToStream(benchmark::State& AState) {
  const auto Document = WalkDocument(AState.range(0), true, AState.range(1) != 0);
  TNullBuffer Buffer;
  std::ostream Out(&Buffer);
  for (auto _ : AState) {
    Document->WriteToStream(Out, vfSVG);
  }
}
BENCHMARK(BM_WriteSVGToStream)
    ->ArgNames({"segments", "chain"})
    ->Args({1'000'000, 0})
    ->Args({1'000'000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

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
