#pragma once

#include "charts/ChartAssembly.h"
#include "intake/Extraction.h"
#include "tests/support/LargeData.h"

#include <optional>
#include <string>

// Human chromosome 20 from the shared data folder, for benchmarks (which define
// RALVANE_DATA_DIR and link the intake and the charts).

// The text of human chromosome 20's FASTA file (64 MB), read through zcat; empty when the packed
// file is absent or zcat fails.
inline std::string Chromosome20Text() {
  return UnpackedLargeFile(Chromosome20File);
}

// The letters of human chromosome 20 (59.5 M of A, C, G, T; its N dropped as the intake drops
// them); empty when the file cannot be read.
inline std::string Chromosome20Letters() {
  return SourceToWholeSequence(Chromosome20Text());
}

// The whole-sequence chart of chromosome 20 as the window builds it at start-up settings
// (scale 1, Natural), built once; nullopt when the letters cannot be read.
inline const std::optional<TWalkChart>& Chromosome20Chart() {
  static const std::optional<TWalkChart> Chart = []() -> std::optional<TWalkChart> {
    const std::string Letters = Chromosome20Letters();
    if (Letters.empty()) {
      return std::nullopt;
    }
    return DrawMetaSelvane(Letters, TChartSettings{}, 1, 1, TPicRect{});
  }();
  return Chart;
}
