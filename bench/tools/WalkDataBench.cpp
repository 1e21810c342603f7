// The walk data table (ralvane-export --format tsv) of the E. coli K-12 MG1655 chromosome
// (4,639,675 letters, a row for every letter: about 100 MB of text). BM_RalvaneWalkData and
// BM_SelvaneWalkData time the table alone, from the letters in memory into a stream that
// throws the bytes away; BM_ExportWalkData is the exporter's whole work on the packed GenBank
// file: reading and unpacking it, taking out the letters and writing the table of the three
// frames to a file (page cache). The whole process is timed by
// bench/scripts/export_walk_data.sh.

#include "charts/WalkData.h"
#include "intake/Extraction.h"
#include "intake/Nucleotides.h"
#include "tests/support/EColiGenome.h"
#include "tools/ChartExport.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <streambuf>
#include <string>
#include <unistd.h>

namespace {

struct TGenome {
  std::string Source;
  TSequenceStrings Strings;
};

const TGenome& Genome() {
  static const TGenome Loaded = [] {
    TGenome Made;
    Made.Source = UnpackedEColiGenome();
    Made.Strings = SequenceStringsOf(SourceToWholeSequence(Made.Source));
    return Made;
  }();
  return Loaded;
}

bool HaveGenome(benchmark::State& AState) {
  if (Genome().Strings.WholeSequence.empty()) {
    AState.SkipWithError("E_coli_K12_MG1655.gbk.gz not found or not readable");
    return false;
  }
  return true;
}

// Counts the bytes written and keeps none.
class TDiscard : public std::streambuf {
public:
  std::int64_t Bytes = 0;

protected:
  std::streamsize xsputn(const char*, std::streamsize ACount) override {
    Bytes += ACount;
    return ACount;
  }
  int_type overflow(int_type ACh) override {
    ++Bytes;
    return ACh;
  }
};

void BM_RalvaneWalkData(benchmark::State& AState) {
  if (!HaveGenome(AState)) {
    return;
  }
  const TFrameStrings& Frames = Genome().Strings.Frames;
  const std::array<std::string_view, 3> Views{Frames[0], Frames[1], Frames[2]};
  TDiscard Discard;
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
  if (!HaveGenome(AState)) {
    return;
  }
  TDiscard Discard;
  std::ostream Out(&Discard);
  for (auto _ : AState) {
    WriteSelvaneWalkData(Out, Genome().Strings.WholeSequence, TChartSettings{}, 1, {});
  }
  AState.SetBytesProcessed(Discard.Bytes);
}
BENCHMARK(BM_SelvaneWalkData)->Unit(benchmark::kMillisecond);

void BM_ExportWalkData(benchmark::State& AState) {
  const std::string Packed = RALVANE_DATA_DIR "/E_coli_K12_MG1655.gbk.gz";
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
