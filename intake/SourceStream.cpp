#include "intake/SourceStream.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

#if defined(__linux__)
#include <sys/mman.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

TSourceStream::TSourceStream(const std::string& AFileName, const TReadOptions& AOptions)
    : FFileName(AFileName), FStandardInput(AOptions.DashIsStandardInput && AFileName == "-"),
      FShownName(ShownSourceName(AFileName, FStandardInput)),
      FProgress(AOptions.Progress ? &AOptions.Progress : nullptr),
      FMaxBytes(std::min(AOptions.MaxBytes != 0 ? AOptions.MaxBytes : SourceSizeLimit(),
                         std::uint64_t{1} << 62)) {
  if (FStandardInput) {
    FFile = stdin;
  } else {
    if (AFileName.empty()) {
      throw TOpenFileError(AFileName, false, ENOENT);
    }
    std::error_code Error;
    // A folder opens like a file on some systems and only fails on reading; reject it up front.
    if (std::filesystem::is_directory(AFileName, Error)) {
      throw TOpenFileError(AFileName, false, EISDIR);
    }
    // Like cat, opening a FIFO waits here until something opens it for writing.
    FFile = std::fopen(AFileName.c_str(), "rb");
    if (FFile == nullptr) {
      throw TOpenFileError(AFileName, false, errno);
    }
  }
  struct stat Status {};
  const int Descriptor = fileno(FFile);
  if (Descriptor >= 0 && fstat(Descriptor, &Status) == 0 && S_ISREG(Status.st_mode)) {
    // Standard input may have been read from before it was handed over.
    const off_t At = FStandardInput ? lseek(Descriptor, 0, SEEK_CUR) : 0;
    if (At >= 0 && At <= Status.st_size) {
      FSize = static_cast<std::uint64_t>(Status.st_size - At);
      FRegularDescriptor = FStandardInput && At != 0 ? -1 : Descriptor;
    }
  }
}

TSourceStream::~TSourceStream() {
  if (FFile != nullptr && !FStandardInput) {
    std::fclose(FFile);
  }
}

std::size_t TSourceStream::Read(char* AOut, std::size_t ASize) {
  std::size_t Done = 0;
  while (Done < ASize) {
    // No more than a block a call, so that progress is reported as the bytes come.
    const std::size_t Want = std::min(ASize - Done, SourceReadBlock);
    errno = 0;
    const std::size_t Got = std::fread(AOut + Done, 1, Want, FFile);
    const int ReadErrno = errno;
    Done += Got;
    FConsumed += Got;
    if (FConsumed >= FNextReport) {
      FNextReport = (FConsumed / SourceReadBlock + 1) * SourceReadBlock;
      Report();
    }
    if (Got < Want) {
      if (std::ferror(FFile)) {
        throw TOpenFileError(FFileName, FStandardInput, ReadErrno != 0 ? ReadErrno : EIO);
      }
      break;
    }
  }
  return Done;
}

void TSourceStream::ReportEnd() {
  if (!FReported || FLastReported != FConsumed) {
    Report();
  }
}

void TSourceStream::Report() {
  FReported = true;
  FLastReported = FConsumed;
  if (FProgress != nullptr && !(*FProgress)(FConsumed, FSize)) {
    throw TReadCancelled(FFileName, FStandardInput);
  }
}

void ReserveText(std::string& AText, std::size_t ACapacity) {
  AText.reserve(ACapacity);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t HugePage = std::uintptr_t{2} << 20;
  const auto Begin = reinterpret_cast<std::uintptr_t>(AText.data());
  const std::uintptr_t End = Begin + AText.capacity();
  const std::uintptr_t AlignedBegin = (Begin + HugePage - 1) / HugePage * HugePage;
  const std::uintptr_t AlignedEnd = End / HugePage * HugePage;
  if (AlignedEnd > AlignedBegin) {
    // Only advice: memory that cannot have huge pages works as before.
    madvise(reinterpret_cast<void*>(AlignedBegin), AlignedEnd - AlignedBegin, MADV_HUGEPAGE);
  }
#endif
}
