#pragma once

#include "intake/SourceText.h"

#include <cstdint>
#include <cstdio>
#include <string>

// The bytes of a source file or of standard input, read in blocks of at most SourceReadBlock
// with the progress calls of TReadOptions. Used by ReadSourceFile; one reader, one thread.
class TSourceStream {
public:
  // Opens AFileName, or takes standard input when AOptions.DashIsStandardInput and the name is
  // "-". Throws TOpenFileError, with the system's reason, when the name is empty, is a folder or
  // cannot be opened. Opening a FIFO waits for its writer.
  TSourceStream(const std::string& AFileName, const TReadOptions& AOptions);
  ~TSourceStream();
  TSourceStream(const TSourceStream&) = delete;
  TSourceStream& operator=(const TSourceStream&) = delete;

  // Reads up to ASize bytes into AOut and returns how many it read, fewer only at the end of the
  // file (0 there). Reports progress whenever another SourceReadBlock bytes have been consumed.
  // Throws TOpenFileError, with the system's reason, when reading fails, TReadCancelled when the
  // callback says stop.
  std::size_t Read(char* AOut, std::size_t ASize);

  // Reports the final progress (every byte consumed), unless already reported.
  void ReportEnd();

  // The file's size when it is a regular file (for standard input, what is left of it from
  // where it stands), 0 when unknown.
  std::uint64_t Size() const { return FSize; }

  // The descriptor of a regular file, for reads at given offsets that leave the stream where it
  // is (pread); -1 for anything else.
  int RegularFileDescriptor() const { return FRegularDescriptor; }

  // The bytes consumed so far.
  std::uint64_t Consumed() const { return FConsumed; }

  // How messages name the source (ShownSourceName).
  const std::string& ShownName() const { return FShownName; }

  // The name as given, and whether it stands for standard input, for the errors' constructors.
  const std::string& FileName() const { return FFileName; }
  bool StandardInput() const { return FStandardInput; }

  // The most bytes of text to take from the source: TReadOptions::MaxBytes, else
  // SourceSizeLimit(); at most 2^62, so one more is always a number.
  std::uint64_t MaxBytes() const { return FMaxBytes; }

private:
  void Report();

  std::string FFileName;
  bool FStandardInput = false;
  std::string FShownName;
  const TReadProgress* FProgress = nullptr;
  std::FILE* FFile = nullptr;
  std::uint64_t FSize = 0;
  std::uint64_t FMaxBytes = 0;
  int FRegularDescriptor = -1;
  std::uint64_t FConsumed = 0;
  std::uint64_t FNextReport = SourceReadBlock;
  bool FReported = false;          // a call has been made
  std::uint64_t FLastReported = 0; // what the last call said was consumed
};

// Reserves room for ACapacity bytes in AText and, for a large text on Linux, asks for its memory
// in huge pages (madvise MADV_HUGEPAGE on the 2 MiB-aligned part of it): a text of tens of
// megabytes then costs a few dozen page faults when first touched instead of thousands.
void ReserveText(std::string& AText, std::size_t ACapacity);
