#include "intake/SourceText.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

TSourceLines SplitSourceLines(std::string_view AText) {
  TSourceLines Lines;
  // One slot per LF (or per CR in a file with CR-only breaks) plus a last unterminated line:
  // allocated once for the usual files, grown as needed for a mix of CR-only and LF breaks.
  std::size_t Breaks = static_cast<std::size_t>(std::count(AText.begin(), AText.end(), '\n'));
  if (Breaks == 0) {
    Breaks = static_cast<std::size_t>(std::count(AText.begin(), AText.end(), '\r'));
  }
  Lines.reserve(Breaks + 1);

  ForEachSourceLine(AText, [&Lines](std::string_view ALine) {
    Lines.push_back(ALine);
    return true;
  });
  return Lines;
}

TOpenFileError::TOpenFileError(const std::string& AFileName)
    : std::runtime_error("Unable to open file \"" + AFileName + "\"") {}

std::string ReadSourceFile(const std::string& AFileName) {
  std::error_code Error;
  // A folder opens like a file on some systems and only fails on reading; reject it up front.
  if (AFileName.empty() || std::filesystem::is_directory(AFileName, Error)) {
    throw TOpenFileError(AFileName);
  }
  std::ifstream In(AFileName, std::ios::binary);
  if (!In) {
    throw TOpenFileError(AFileName);
  }

  std::string Bytes;
  // Read the size the file reports in one block; pipes and devices report none, and a file may
  // grow meanwhile, so whatever follows is read in chunks until the end.
  const std::uintmax_t Reported = std::filesystem::file_size(AFileName, Error);
  if (!Error && Reported > 0 && Reported < Bytes.max_size()) {
    Bytes.resize(static_cast<std::size_t>(Reported));
    In.read(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
    Bytes.resize(static_cast<std::size_t>(In.gcount()));
  }
  while (In) {
    char Chunk[1 << 16];
    In.read(Chunk, sizeof Chunk);
    Bytes.append(Chunk, static_cast<std::size_t>(In.gcount()));
  }
  if (In.bad()) {
    throw TOpenFileError(AFileName);
  }
  return Bytes;
}
