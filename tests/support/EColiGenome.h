#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/LargeData.h"

// The text of the E. coli K-12 MG1655 GenBank file from the large-data folder, unpacked with
// zcat; empty when the packed file is absent or zcat fails. For tests and benchmarks, which
// define RALVANE_DATA_DIR.
inline std::string UnpackedEColiGenome() {
  const std::string Packed = LargeDataFile(EColiGenomeFile);
  std::string Text;
  if (!std::filesystem::exists(Packed)) {
    return Text;
  }
  FILE* Pipe = popen(("zcat '" + Packed + "'").c_str(), "r");
  if (Pipe == nullptr) {
    return Text;
  }
  char Chunk[1 << 16];
  for (std::size_t Got; (Got = std::fread(Chunk, 1, sizeof Chunk, Pipe)) > 0;) {
    Text.append(Chunk, Got);
  }
  if (pclose(Pipe) != 0) {
    Text.clear();
  }
  return Text;
}
