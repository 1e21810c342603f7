#pragma once

#include "tests/support/LargeData.h"

#include <string>

// The text of the E. coli K-12 MG1655 GenBank file from the large-data folder, unpacked with
// zcat; empty when the packed file is absent or zcat fails. For tests and benchmarks, which
// define RALVANE_DATA_DIR.
inline std::string UnpackedEColiGenome() {
  return UnpackedLargeFile(EColiGenomeFile);
}
