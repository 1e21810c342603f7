#pragma once

#include "intake/Extraction.h"
#include "tests/support/EColiGenome.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>

// The E. coli K-12 MG1655 genome for benchmarks (which define RALVANE_DATA_DIR and link the
// intake): its GenBank text and the sequence strings the intake takes from it.
struct TEColiGenome {
  std::string Source;
  TSequenceStrings Strings;

  // The three frames as the charts take them.
  std::array<std::string_view, 3> FrameViews() const {
    return {Strings.Frames[0], Strings.Frames[1], Strings.Frames[2]};
  }
};

// The genome, unpacked with zcat and taken through the intake at its first use; empty strings
// when the file cannot be read.
inline const TEColiGenome& EColiGenome() {
  static const TEColiGenome Loaded = [] {
    TEColiGenome Made;
    Made.Source = UnpackedEColiGenome();
    Made.Strings = SequenceStringsOf(SourceToWholeSequence(Made.Source));
    return Made;
  }();
  return Loaded;
}

// True when the genome could be read; else AState is skipped, saying why.
inline bool HaveEColiGenome(benchmark::State& AState) {
  if (EColiGenome().Strings.WholeSequence.empty()) {
    AState.SkipWithError("E_coli_K12_MG1655.gbk.gz not found or not readable");
    return false;
  }
  return true;
}
