#pragma once

#include <cstdint>
#include <string_view>

// What a GenBank record's LOCUS line tells of its sequence.

// The shape of the molecule.
enum TTopology : std::uint8_t {
  tpUnknown, // the line says neither
  tpLinear,
  tpCircular
};

struct TLocus {
  // The letters of the sequence: the number before "bp" or "aa"; 0 when the line gives none.
  std::uint64_t Length = 0;
  // "aa": the sequence is a protein's. Its letters are walked by the same rule as any text's
  // (A, C, G, T and U step, the others do not), and its features lie on no strand.
  bool Protein = false;
  TTopology Topology = tpUnknown;

  friend bool operator==(const TLocus&, const TLocus&) = default;
};

// Reads a LOCUS line: "LOCUS       NC_000913   4641652 bp    DNA     circular CON 09-MAR-2022".
// After the name, the first word "bp" or "aa" preceded by a number of at most 18 digits gives
// Length and Protein; the first word "linear" or "circular" after it gives Topology. A line
// without them leaves them as they are in TLocus{}. Never throws.
TLocus ReadLocusLine(std::string_view ALine);

// The LOCUS line of the record whose sequence the usual reading of AText takes (as
// ReadFeatureTable chooses it: the record holding the first ORIGIN line, else the first record);
// TLocus{} for a text that is not GenBank. ShownLocus(Text).Protein tells the window that the
// sequence shown is a protein's. Stops at the first ORIGIN line; never throws.
TLocus ShownLocus(std::string_view AText);
