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
// BM_ShowSourcePageChromosome20: after an untimed File, Open of the unpacked chromosome, the
// Source page shown and painted; counter SourceAddedMB, the resident memory the page added.
//
// BM_OpenLineBreaks/MB: a file of nothing but line breaks, MB megabytes of them. Registered only
// when RALVANE_BENCH_LINE_BREAKS_MB lists the sizes ("5,20"), since a large one can take
// minutes and many gigabytes; the open runs under a limit of the address space of
// RALVANE_BENCH_MEMORY_LIMIT_MB (default 8192) and is skipped, with the error, when it fails.
//
// BM_OpenHostile/KIND/MB: File, Open with the Source page shown of a hostile file of MB
// megabytes (random bytes, NUL bytes, one line of letters, line breaks) or of /dev/zero under a
// source size limit of MB; registered when RALVANE_BENCH_HOSTILE_MB gives MB.

#include "app/PageControl.h"
#include "bench/app/BenchWindow.h"

#include <QApplication>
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
#include <optional>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <unistd.h>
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

// Resident memory of the process now, in MB (statm's second field, in pages).
double ResidentMb() {
  std::ifstream Statm("/proc/self/statm");
  double Pages = 0;
  double Resident = 0;
  Statm >> Pages >> Resident;
  return Resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

void BM_ShowSourcePageChromosome20(benchmark::State& AState) {
  if (Chromosome20File().isEmpty()) {
    AState.SkipWithError("human_chr20.fa.gz not found");
    return;
  }
  for (auto _ : AState) {
    AState.PauseTiming();
    auto Window = std::make_unique<TBenchWindow>();
    if (!Window->Open(Chromosome20File())) {
      const std::string Message = "File, Open failed: " + TakeWindowError().value_or("");
      AState.SkipWithError(Message.c_str());
      return;
    }
    const double Before = ResidentMb();
    AState.ResumeTiming();
    Window->Form().PageControl->setCurrentWidget(Window->Form().TabSheetSource);
    QApplication::processEvents();
    AState.PauseTiming();
    AState.counters["SourceAddedMB"] = ResidentMb() - Before;
    Window.reset();
    AState.ResumeTiming();
  }
}
BENCHMARK(BM_ShowSourcePageChromosome20)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The large files of the benchmarks, each AMegabytes million bytes of AKind: "binary" random
// bytes, "nul" bytes, "one_line" of letters after a FASTA header, anything else nothing but line
// breaks; made once in the temporary folder.
QString LargeFileOf(const std::string& AKind, std::int64_t AMegabytes) {
  const QString Folder = BenchTemporaryFolder();
  if (Folder.isEmpty()) {
    return QString();
  }
  const QString Path = QDir(Folder).filePath(
      QStringLiteral("%1-%2MB").arg(QString::fromStdString(AKind)).arg(AMegabytes));
  if (std::filesystem::exists(Path.toStdString())) {
    return Path;
  }
  std::ofstream File(Path.toStdString(), std::ios::binary);
  std::string Chunk(1'000'000, '\n');
  std::uint64_t State = 88172645463325252ull;
  for (std::int64_t Written = 0; Written < AMegabytes; ++Written) {
    if (AKind == "binary") {
      for (char& Byte : Chunk) {
        State ^= State << 13;
        State ^= State >> 7;
        State ^= State << 17;
        Byte = static_cast<char>(State);
      }
    } else if (AKind == "nul") {
      Chunk.assign(Chunk.size(), '\0');
    } else if (AKind == "one_line") {
      for (std::size_t I = 0; I < Chunk.size(); ++I) {
        Chunk[I] = "ACGT"[(I * 7 + static_cast<std::size_t>(Written)) % 4];
      }
      if (Written == 0) {
        Chunk.replace(0, 10, ">one line\n");
      }
    }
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
  const QString Path = LargeFileOf("line_breaks", AState.range(0));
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

// File, Open of a hostile file with the Source page shown, so that the memo takes the text
// too, under the same address-space limit as BM_OpenLineBreaks. "endless" is /dev/zero under
// a source size limit of AMegabytes (RALVANE_MAX_SOURCE_MB), which must end in the refusal.
void BM_OpenHostile(benchmark::State& AState, const std::string& AKind) {
  const std::int64_t Megabytes = AState.range(0);
  const bool Endless = AKind == "endless";
  const QString Path = Endless ? QStringLiteral("/dev/zero") : LargeFileOf(AKind, Megabytes);
  if (Path.isEmpty()) {
    AState.SkipWithError("could not write the file");
    return;
  }
  if (Endless) {
    ::setenv("RALVANE_MAX_SOURCE_MB", std::to_string(Megabytes).c_str(), 1);
  }
  AState.counters["MemoryLimit_MB"] = static_cast<double>(MemoryLimitMb());
  const TAddressSpaceLimit Limit(MemoryLimitMb());
  for (auto _ : AState) {
    AState.PauseTiming();
    auto Window = std::make_unique<TBenchWindow>();
    Window->Form().PageControl->setCurrentWidget(Window->Form().TabSheetSource);
    ResetPeakRss();
    AState.ResumeTiming();
    const bool Opened = Window->Open(Path);
    AState.PauseTiming();
    AState.counters["PeakRSS_MB"] = PeakRssMb();
    const std::optional<std::string> Error = TakeWindowError();
    if (Opened == Endless) {
      const std::string Message = "unexpected outcome: " + Error.value_or("opened");
      AState.SkipWithError(Message.c_str());
    }
    Window.reset();
    AState.ResumeTiming();
  }
}

void RegisterHostile() {
  const char* Given = std::getenv("RALVANE_BENCH_HOSTILE_MB");
  const std::int64_t Megabytes = Given != nullptr ? std::atoll(Given) : 0;
  if (Megabytes <= 0) {
    return;
  }
  for (const char* Kind : {"binary", "nul", "one_line", "line_breaks", "endless"}) {
    benchmark::RegisterBenchmark(("BM_OpenHostile/" + std::string(Kind)).c_str(), BM_OpenHostile,
                                 std::string(Kind))
        ->Arg(Megabytes)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
}

} // namespace

int main(int argc, char** argv) {
  return RunWindowBenchmarks(argc, argv, [] {
    RegisterLineBreaks();
    RegisterHostile();
  });
}
