// The walk data table (ralvane-export --format tsv) of the E. coli K-12 MG1655 chromosome
// (4,639,675 letters, a row for every letter: about 100 MB of text). BM_RalvaneWalkData and
// BM_SelvaneWalkData time the table alone, from the letters in memory into a stream that
// throws the bytes away; BM_ExportWalkData is the exporter's whole work on the packed GenBank
// file: reading and unpacking it, taking out the letters and writing the table of the three
// frames to a file (page cache). The whole process is timed by
// bench/scripts/export_walk_data.sh.

#include "bench/support/CountingBuffer.h"
#include "bench/support/EColiGenome.h"
#include "charts/WalkData.h"
#include "tools/ChartExport.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

void BM_RalvaneWalkData(benchmark::State& AState) {
  if (!HaveEColiGenome(AState)) {
    return;
  }
  const std::array<std::string_view, 3> Views = EColiGenome().FrameViews();
  TCountingBuffer Discard;
  std::ostream Out(&Discard);
  for (auto _ : AState) {
    WriteRalvaneWalkData(Out, Views, TChartSettings{}, 1, {});
  }
  AState.SetBytesProcessed(Discard.Bytes);
  AState.counters["MB"] =
      static_cast<double>(Discard.Bytes) / 1e6 / static_cast<double>(AState.iterations());
}
BENCHMARK(BM_RalvaneWalkData)->Unit(benchmark::kMillisecond);

void BM_SelvaneWalkData(benchmark::State& AState) {
  if (!HaveEColiGenome(AState)) {
    return;
  }
  TCountingBuffer Discard;
  std::ostream Out(&Discard);
  for (auto _ : AState) {
    WriteSelvaneWalkData(Out, EColiGenome().Strings.WholeSequence, TChartSettings{}, 1, {});
  }
  AState.SetBytesProcessed(Discard.Bytes);
}
BENCHMARK(BM_SelvaneWalkData)->Unit(benchmark::kMillisecond);

void BM_ExportWalkData(benchmark::State& AState) {
  const std::string Packed = LargeDataFile(EColiGenomeFile);
  if (!std::filesystem::exists(Packed)) {
    AState.SkipWithError("E_coli_K12_MG1655.gbk.gz not found");
    return;
  }
  const std::string Output = (std::filesystem::temp_directory_path() /
                              ("ralvane-walk-data-" + std::to_string(::getpid()) + ".tsv"))
                                 .string();
  const std::vector<std::string_view> Args{"--format", "tsv", Packed, Output};
  for (auto _ : AState) {
    std::ostringstream Out;
    std::ostringstream Err;
    if (RunChartExport(Args, Out, Err) != 0) {
      AState.SkipWithError(Err.str().c_str());
      break;
    }
  }
  std::filesystem::remove(Output);
}
BENCHMARK(BM_ExportWalkData)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
