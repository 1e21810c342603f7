// Building, destroying and writing documents with walk-sized paths.
#include "vector/SVGVectorialWriter.h"
#include "vector/VectorialDocument.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <streambuf>

namespace {

// A walk-like path: unit steps in the four directions, as the charts build them.
std::unique_ptr<TvVectorialDocument> WalkDocument(std::int64_t ASegments) {
  auto document = std::make_unique<TvVectorialDocument>();
  TvVectorialPage* page = document->AddPage();
  page->Clear();
  page->StartPath(0, 0);
  page->SetPenWidth(2);
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::uint32_t state = 12345;
  for (std::int64_t i = 0; i < ASegments; ++i) {
    state = state * 1664525u + 1013904223u;
    switch (state >> 30) {
    case 0:
      x -= 4;
      break;
    case 1:
      x += 8;
      break;
    case 2:
      y += 16;
      break;
    default:
      y -= 12;
    }
    page->AddLineToPath(static_cast<double>(x), static_cast<double>(y));
  }
  page->EndPath();
  return document;
}

class TNullBuffer : public std::streambuf {
protected:
  int_type overflow(int_type ACh) override { return traits_type::not_eof(ACh); }
  std::streamsize xsputn(const char*, std::streamsize ACount) override { return ACount; }
};

void BM_BuildPath(benchmark::State& state) {
  const std::int64_t segments = state.range(0);
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto document = WalkDocument(segments);
    const auto* path = static_cast<const TPath*>(document->GetPageAsVectorial(0)->GetEntity(0));
    bytes = path->SegmentStorageBytes();
    benchmark::DoNotOptimize(path);
    state.PauseTiming();
    document.reset();
    state.ResumeTiming();
  }
  state.counters["bytes_per_segment"] = static_cast<double>(bytes) / static_cast<double>(segments);
  state.counters["segments_per_s"] = benchmark::Counter(
      static_cast<double>(segments), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BuildPath)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DestroyPath(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto document = WalkDocument(state.range(0));
    state.ResumeTiming();
    document.reset();
  }
}
BENCHMARK(BM_DestroyPath)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteSVGToStream(benchmark::State& state) {
  const auto document = WalkDocument(state.range(0));
  TNullBuffer buffer;
  std::ostream out(&buffer);
  for (auto _ : state) {
    document->WriteToStream(out, vfSVG);
  }
}
BENCHMARK(BM_WriteSVGToStream)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteSVGFile(benchmark::State& state) {
  const auto document = WalkDocument(state.range(0));
  const std::string target =
      (std::filesystem::temp_directory_path() / "ralvane-bench-walk.svg").string();
  for (auto _ : state) {
    document->WriteToFile(target, vfSVG);
  }
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(target)) / 1e6;
  std::filesystem::remove(target);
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
