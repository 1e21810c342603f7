// Reading a packed source against the same source unpacked: human chromosome 20 (bgzip, 983
// gzip members, 18.3 MB packed, 64.1 MB unpacked), read with ReadSourceFile and its letters
// taken with SourceToWholeSequence, as the exporter and the window do on File, Open. The
// unpacked copy is written to a temporary file once, at the first run of a benchmark.

#include "intake/Extraction.h"
#include "intake/SourceText.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string PackedChromosome = RALVANE_DATA_DIR "/human_chr20.fa.gz";

// The unpacked copy, removed when the program ends; empty when the packed file is absent.
class TUnpackedCopy {
public:
  TUnpackedCopy() {
    if (!fs::exists(PackedChromosome)) {
      return;
    }
    FPath = (fs::temp_directory_path() /
             ("ralvane_read_bench_" + std::to_string(::getpid()) + "_chr20.fa"))
                .string();
    const std::string Text = ReadSourceFile(PackedChromosome);
    std::ofstream(FPath, std::ios::binary)
        .write(Text.data(), static_cast<std::streamsize>(Text.size()));
  }
  ~TUnpackedCopy() {
    if (!FPath.empty()) {
      std::error_code Error;
      fs::remove(FPath, Error);
    }
  }
  TUnpackedCopy(const TUnpackedCopy&) = delete;
  TUnpackedCopy& operator=(const TUnpackedCopy&) = delete;

  const std::string& Path() const { return FPath; }

private:
  std::string FPath;
};

const std::string& UnpackedChromosome() {
  static const TUnpackedCopy Copy;
  return Copy.Path();
}

// Reads AFile and takes its letters, reporting the unpacked text's bytes as processed.
void ReadAndExtract(benchmark::State& AState, const std::string& AFile) {
  std::int64_t Bytes = 0;
  for (auto _ : AState) {
    const std::string Text = ReadSourceFile(AFile);
    const std::string Letters = SourceToWholeSequence(Text);
    benchmark::DoNotOptimize(Letters.data());
    Bytes = static_cast<std::int64_t>(Text.size());
  }
  AState.SetBytesProcessed(Bytes * static_cast<std::int64_t>(AState.iterations()));
}

void BM_ReadChromosome20Packed(benchmark::State& AState) {
  if (UnpackedChromosome().empty()) {
    AState.SkipWithError("human_chr20.fa.gz is absent; nothing measured");
    return;
  }
  ReadAndExtract(AState, PackedChromosome);
}
BENCHMARK(BM_ReadChromosome20Packed)->Unit(benchmark::kMillisecond);

void BM_ReadChromosome20Unpacked(benchmark::State& AState) {
  if (UnpackedChromosome().empty()) {
    AState.SkipWithError("human_chr20.fa.gz is absent; nothing measured");
    return;
  }
  ReadAndExtract(AState, UnpackedChromosome());
}
BENCHMARK(BM_ReadChromosome20Unpacked)->Unit(benchmark::kMillisecond);

// The reading alone, to tell unpacking from the letter extraction.
void BM_ReadOnly(benchmark::State& AState, bool APacked) {
  if (UnpackedChromosome().empty()) {
    AState.SkipWithError("human_chr20.fa.gz is absent; nothing measured");
    return;
  }
  for (auto _ : AState) {
    const std::string Text = ReadSourceFile(APacked ? PackedChromosome : UnpackedChromosome());
    benchmark::DoNotOptimize(Text.data());
  }
}
BENCHMARK_CAPTURE(BM_ReadOnly, Packed, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadOnly, Unpacked, false)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
