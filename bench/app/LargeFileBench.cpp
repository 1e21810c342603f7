// File, Open of large inputs through the real main window, offscreen, until both charts are
// painted: one open per run, in a window made outside the timing, with the peak memory of the
// process during the open as the counter PeakRSS_MB (the kernel's peak is restarted before each
// open, so benchmarks run in one process do not share a peak). Run each on its own, in a fresh
// process, for the figures a user waits for: the first touch of every page counts.
//
// BM_OpenChromosome20: human chromosome 20 (64 MB of FASTA, 59.5 M letters), unpacked once
// with zcat; skipped when the packed file is absent. BM_OpenChromosome20Packed: the same file as
// it is kept, bgzip-packed (18 MB), unpacked while it is read.
//
// BM_OpenLineBreaks/MB: a file of nothing but line breaks, MB megabytes of them. Registered only
// when RALVANE_BENCH_LINE_BREAKS_MB lists the sizes ("5,20"), since a large one can take
// minutes and many gigabytes; the open runs under a limit of the address space of
// RALVANE_BENCH_MEMORY_LIMIT_MB (default 8192) and is skipped, with the error, when it fails.

#include "bench/app/BenchWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

// Opens APath once in a fresh window, timed, and reports the open's peak memory.
void TimeOneOpen(benchmark::State& AState, const QString& APath) {
  for (auto _ : AState) {
    AState.PauseTiming();
    auto Window = std::make_unique<TBenchWindow>();
    ResetPeakRss();
    AState.ResumeTiming();
    const bool Opened = Window->Open(APath);
    AState.PauseTiming();
    AState.counters["PeakRSS_MB"] = PeakRssMb();
    if (!Opened) {
      const std::string Message = "File, Open failed: " + TakeWindowError().value_or("");
      AState.SkipWithError(Message.c_str());
    }
    Window.reset();
    AState.ResumeTiming();
  }
}

QString Chromosome20File() {
  static const QString Path = UnpackToTemporaryFile(RALVANE_DATA_DIR "/human_chr20.fa.gz",
                                                    QStringLiteral("human_chr20.fa"));
  return Path;
}

void BM_OpenChromosome20(benchmark::State& AState) {
  if (Chromosome20File().isEmpty()) {
    AState.SkipWithError("human_chr20.fa.gz not found");
    return;
  }
  AState.counters["FileMB"] =
      static_cast<double>(std::filesystem::file_size(Chromosome20File().toStdString())) / 1e6;
  TimeOneOpen(AState, Chromosome20File());
}
BENCHMARK(BM_OpenChromosome20)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenChromosome20Packed(benchmark::State& AState) {
  const QString Packed = QStringLiteral(RALVANE_DATA_DIR "/human_chr20.fa.gz");
  if (!QFile::exists(Packed)) {
    AState.SkipWithError("human_chr20.fa.gz not found");
    return;
  }
  AState.counters["FileMB"] = static_cast<double>(QFileInfo(Packed).size()) / 1e6;
  TimeOneOpen(AState, Packed);
}
BENCHMARK(BM_OpenChromosome20Packed)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A file of AMegabytes million line feeds in the benchmarks' temporary folder, made once.
QString LineBreakFile(std::int64_t AMegabytes) {
  const QString Folder = BenchTemporaryFolder();
  if (Folder.isEmpty()) {
    return QString();
  }
  const QString Path =
      QDir(Folder).filePath(QStringLiteral("line-breaks-%1MB.txt").arg(AMegabytes));
  if (std::filesystem::exists(Path.toStdString())) {
    return Path;
  }
  const std::string Chunk(1'000'000, '\n');
  std::ofstream File(Path.toStdString(), std::ios::binary);
  for (std::int64_t Written = 0; Written < AMegabytes; ++Written) {
    File.write(Chunk.data(), static_cast<std::streamsize>(Chunk.size()));
  }
  File.close();
  return File ? Path : QString();
}

std::int64_t MemoryLimitMb() {
  const char* Given = std::getenv("RALVANE_BENCH_MEMORY_LIMIT_MB");
  const std::int64_t Limit = Given != nullptr ? std::atoll(Given) : 0;
  return Limit > 0 ? Limit : 8192;
}

// Lowers the soft limit of the address space for its lifetime; the hard limit stays, so the
// old soft limit can be put back.
class TAddressSpaceLimit {
public:
  explicit TAddressSpaceLimit(std::int64_t AMegabytes) {
    FHave = getrlimit(RLIMIT_AS, &FSaved) == 0;
    if (FHave) {
      rlimit Lowered = FSaved;
      const rlim_t Bytes = static_cast<rlim_t>(AMegabytes) << 20;
      if (Lowered.rlim_max == RLIM_INFINITY || Bytes < Lowered.rlim_max) {
        Lowered.rlim_cur = Bytes;
      }
      FHave = setrlimit(RLIMIT_AS, &Lowered) == 0;
    }
  }
  ~TAddressSpaceLimit() {
    if (FHave) {
      setrlimit(RLIMIT_AS, &FSaved);
    }
  }
  TAddressSpaceLimit(const TAddressSpaceLimit&) = delete;
  TAddressSpaceLimit& operator=(const TAddressSpaceLimit&) = delete;

private:
  rlimit FSaved{};
  bool FHave = false;
};

void BM_OpenLineBreaks(benchmark::State& AState) {
  const QString Path = LineBreakFile(AState.range(0));
  if (Path.isEmpty()) {
    AState.SkipWithError("could not write the file of line breaks");
    return;
  }
  AState.counters["MemoryLimit_MB"] = static_cast<double>(MemoryLimitMb());
  const TAddressSpaceLimit Limit(MemoryLimitMb());
  TimeOneOpen(AState, Path);
}

// The sizes in RALVANE_BENCH_LINE_BREAKS_MB, a list of whole megabytes split by commas.
std::vector<std::int64_t> LineBreakSizes() {
  std::vector<std::int64_t> Sizes;
  const char* Given = std::getenv("RALVANE_BENCH_LINE_BREAKS_MB");
  std::istringstream List(Given != nullptr ? Given : "");
  for (std::string Item; std::getline(List, Item, ',');) {
    const std::int64_t Megabytes = std::atoll(Item.c_str());
    if (Megabytes > 0) {
      Sizes.push_back(Megabytes);
    }
  }
  return Sizes;
}

void RegisterLineBreaks() {
  for (const std::int64_t Megabytes : LineBreakSizes()) {
    benchmark::RegisterBenchmark("BM_OpenLineBreaks", BM_OpenLineBreaks)
        ->Arg(Megabytes)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
}

} // namespace

int main(int argc, char** argv) {
  return RunWindowBenchmarks(argc, argv, RegisterLineBreaks);
}
