// Walk tracing at genome scale: the E. coli K-12 MG1655 chromosome (4,639,675 letters),
// unpacked once with zcat at start-up. One iteration is what a full redraw builds: the three
// frame walks and the whole-sequence walk, each into its own document, and their release.
// BM_FirstDrawBothCharts builds them once, as the first thing the process does after reading
// the letters (run it alone, with --benchmark_filter, to see what a user waits for on the first
// File, Open), also for human chromosome 20 (59,505,520 letters).

#include "charts/ChartAssembly.h"
#include "tests/support/EColiGenome.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct TGenome {
  std::string Whole;
  std::array<std::string, 3> Frames;
};

bool IsNucleotide(char AC) {
  return AC == 'A' || AC == 'C' || AC == 'G' || AC == 'T' || AC == 'U' || AC == 'a' || AC == 'c' ||
         AC == 'g' || AC == 't' || AC == 'u';
}

void DealFrames(TGenome& AGenome) {
  for (auto& Frame : AGenome.Frames) {
    Frame.reserve(AGenome.Whole.size() / 3 + 1);
  }
  for (std::size_t I = 0; I < AGenome.Whole.size(); ++I) {
    AGenome.Frames[I % 3].push_back(AGenome.Whole[I]);
  }
}

// The letters of human chromosome 20 (the FASTA's one record), unpacked with zcat; empty when
// the file is absent.
const TGenome& Chromosome20() {
  static const TGenome Loaded = [] {
    TGenome Made;
    const std::string Packed = RALVANE_DATA_DIR "/human_chr20.fa.gz";
    if (!std::filesystem::exists(Packed)) {
      return Made;
    }
    FILE* Pipe = popen(("zcat '" + Packed + "'").c_str(), "r");
    if (Pipe == nullptr) {
      return Made;
    }
    Made.Whole.reserve(60'000'000);
    bool Header = false;
    bool LineStart = true;
    char Chunk[1 << 16];
    for (std::size_t Got; (Got = std::fread(Chunk, 1, sizeof Chunk, Pipe)) > 0;) {
      for (std::size_t I = 0; I < Got; ++I) {
        const char C = Chunk[I];
        if (LineStart) {
          Header = C == '>';
        }
        LineStart = C == '\n';
        if (!Header && IsNucleotide(C)) {
          Made.Whole.push_back(C);
        }
      }
    }
    if (pclose(Pipe) != 0) {
      Made.Whole.clear();
    }
    DealFrames(Made);
    return Made;
  }();
  return Loaded;
}

// The letters of the first record's ORIGIN section, kept as the charts receive them. A small
// stand-in for the intake chain, so that this benchmark measures the charts alone.
const TGenome& Genome() {
  static const TGenome Loaded = [] {
    TGenome Made;
    const std::string Text = UnpackedEColiGenome();
    const std::size_t Origin = Text.find("\nORIGIN");
    const std::size_t End = Text.find("\n//", Origin);
    if (Origin == std::string::npos) {
      return Made;
    }
    Made.Whole.reserve(Text.size() / 2);
    for (std::size_t I = Origin + 7; I < std::min(End, Text.size()); ++I) {
      if (IsNucleotide(Text[I])) {
        Made.Whole.push_back(Text[I]);
      }
    }
    DealFrames(Made);
    return Made;
  }();
  return Loaded;
}

bool HaveGenome(benchmark::State& AState) {
  if (Genome().Whole.empty()) {
    AState.SkipWithError("E_coli_K12_MG1655.gbk.gz not found or not readable");
    return false;
  }
  return true;
}

TChartSettings SettingsOf(const benchmark::State& AState) {
  TChartSettings Settings;
  Settings.Magnitude = AState.range(0) == 0 ? mgNatural : mgEqual;
  return Settings;
}

// Bytes of the process's resident memory now.
double ResidentBytes() {
  std::ifstream Statm("/proc/self/statm");
  double Pages = 0;
  double Resident = 0;
  Statm >> Pages >> Resident;
  return Resident * 4096.0;
}

// Bytes the walks of a chart keep for their segments (render index included) and their count.
void AddWalkBytes(const TWalkChart& AChart, double& ABytes, double& ASegments) {
  const TvVectorialPage& Page = *AChart.Document().GetPageAsVectorial(0);
  for (const TChartWalk& Walk : AChart.Walks()) {
    const auto& Path =
        dynamic_cast<const TPath&>(*Page.GetEntity(static_cast<std::uint32_t>(Walk.Entity)));
    ABytes += static_cast<double>(Path.SegmentStorageBytes() + Path.RenderIndexBytes());
    ASegments += Path.Len;
  }
}

// Both charts built once, at the start-up scale 4 with Natural magnitudes, of E. coli
// (genome:0) or human chromosome 20 (genome:1). The letters are read before the clock starts.
// Counters: the walks' bytes per segment, their megabytes, and how much the resident memory
// grew while building (the charts still held).
void BM_FirstDrawBothCharts(benchmark::State& AState) {
  const TGenome& Letters = AState.range(0) == 0 ? Genome() : Chromosome20();
  if (Letters.Whole.empty()) {
    AState.SkipWithError("genome file not found or not readable");
    return;
  }
  const std::array<std::string_view, 3> Frames{Letters.Frames[0], Letters.Frames[1],
                                               Letters.Frames[2]};
  const TChartSettings Settings;
  double Bytes = 0;
  double Segments = 0;
  double Grown = 0;
  for (auto _ : AState) {
    const double Before = ResidentBytes();
    TPicRect PicRect;
    TWalkChart Ralvane = DrawMetaRalvane(Frames, Settings, 4, 4, PicRect);
    TWalkChart Selvane = DrawMetaSelvane(Letters.Whole, Settings, 4, 4, Ralvane.AxesSpan());
    AState.PauseTiming();
    Grown = ResidentBytes() - Before;
    Bytes = 0;
    Segments = 0;
    AddWalkBytes(Ralvane, Bytes, Segments);
    AddWalkBytes(Selvane, Bytes, Segments);
    AState.ResumeTiming();
  }
  AState.counters["walk_bytes_per_segment"] = Bytes / Segments;
  AState.counters["walk_MB"] = Bytes / 1e6;
  AState.counters["rss_growth_MB"] = Grown / 1e6;
}
BENCHMARK(BM_FirstDrawBothCharts)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("genome")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Both charts of a full redraw at the start-up scale 4.
void BM_DrawBothCharts(benchmark::State& AState) {
  if (!HaveGenome(AState)) {
    return;
  }
  const TGenome& Letters = Genome();
  const std::array<std::string_view, 3> Frames{Letters.Frames[0], Letters.Frames[1],
                                               Letters.Frames[2]};
  const TChartSettings Settings = SettingsOf(AState);
  for (auto _ : AState) {
    TPicRect PicRect;
    TWalkChart Ralvane = DrawMetaRalvane(Frames, Settings, 4, 4, PicRect);
    TWalkChart Selvane = DrawMetaSelvane(Letters.Whole, Settings, 4, 4, Ralvane.AxesSpan());
    benchmark::DoNotOptimize(&Ralvane.Document());
    benchmark::DoNotOptimize(&Selvane.Document());
  }
  AState.SetItemsProcessed(AState.iterations() * 2 *
                           static_cast<std::int64_t>(Letters.Whole.size()));
}
BENCHMARK(BM_DrawBothCharts)->Arg(0)->Arg(1)->ArgName("equal")->Unit(benchmark::kMillisecond);

// The walk alone, without a page: what the per-letter loop costs by itself.
void BM_TraceBoundsWhole(benchmark::State& AState) {
  if (!HaveGenome(AState)) {
    return;
  }
  const TChartSettings Settings = SettingsOf(AState);
  for (auto _ : AState) {
    TPicRect PicRect;
    TraceBounds(Genome().Whole, Settings, 0, 0, 4, 4, PicRect);
    benchmark::DoNotOptimize(PicRect);
  }
  AState.SetItemsProcessed(AState.iterations() * static_cast<std::int64_t>(Genome().Whole.size()));
}
BENCHMARK(BM_TraceBoundsWhole)->Arg(0)->ArgName("equal")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
