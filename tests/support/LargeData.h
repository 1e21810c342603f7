#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

// The two large real files the repository does not hold: the E. coli K-12 MG1655 genome
// (E_coli_K12_MG1655.gbk.gz) and human chromosome 20 (human_chr20.fa.gz). They live in the
// folder RALVANE_DATA_DIR names (../shared/data beside the repository unless CMake is told
// otherwise); scripts/get-data fetches them there. A test that needs one skips with
// LargeDataAbsent's message when it is not there. Tests and benchmarks define RALVANE_DATA_DIR.

inline constexpr const char* EColiGenomeFile = "E_coli_K12_MG1655.gbk.gz";
inline constexpr const char* Chromosome20File = "human_chr20.fa.gz";

// The path of the large file AName.
inline std::string LargeDataFile(const std::string& AName) {
  return std::string(RALVANE_DATA_DIR) + "/" + AName;
}

// Why a test that needs the large file AName is skipped.
inline std::string LargeDataAbsent(const std::string& AName) {
  return AName + " is not in " + RALVANE_DATA_DIR +
         " (a large file the repository does not hold: scripts/get-data fetches it)";
}

// The text of the large file AName, unpacked with zcat; empty when the packed file is absent or
// zcat fails.
inline std::string UnpackedLargeFile(const std::string& AName) {
  const std::string Packed = LargeDataFile(AName);
  if (!std::filesystem::exists(Packed)) {
    return std::string();
  }
  FILE* Pipe = popen(("zcat '" + Packed + "'").c_str(), "r");
  if (Pipe == nullptr) {
    return std::string();
  }
  std::string Text;
  char Chunk[1 << 16];
  for (std::size_t Got; (Got = std::fread(Chunk, 1, sizeof Chunk, Pipe)) > 0;) {
    Text.append(Chunk, Got);
  }
  if (pclose(Pipe) != 0) {
    return std::string();
  }
  return Text;
}
