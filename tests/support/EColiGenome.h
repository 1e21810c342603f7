#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

// The text of the E. coli K-12 MG1655 GenBank file from the shared data folder, unpacked with
// zcat; empty when the packed file is absent or zcat fails. For tests and benchmarks, which
// define RALVANE_DATA_DIR.
inline std::string UnpackedEColiGenome() {
  const std::string packed = RALVANE_DATA_DIR "/E_coli_K12_MG1655.gbk.gz";
  std::string text;
  if (!std::filesystem::exists(packed)) {
    return text;
  }
  FILE* pipe = popen(("zcat '" + packed + "'").c_str(), "r");
  if (pipe == nullptr) {
    return text;
  }
  char chunk[1 << 16];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) {
    text.append(chunk, got);
  }
  if (pclose(pipe) != 0) {
    text.clear();
  }
  return text;
}
