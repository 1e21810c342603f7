#pragma once

#include "charts/FindOverlay.h"
#include "intake/FeatureTable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The records shown joined, when a file's FASTA records are walked one after the other: where
// each record after the first begins (its first position) and every record's name.
struct TJoinedRecords {
  std::vector<std::uint64_t> Starts;
  std::vector<std::string> Names;
  friend bool operator==(const TJoinedRecords&, const TJoinedRecords&) = default;
};

// Everything the pages mark over the sequence they show, as the overlays read it: which of the
// optional overlays are asked for, what they mark, and the letters marked by the user. Plain
// data; the features and what Find marks are only referred to, and each carries a revision that
// changes whenever its content does.
struct TChartMarks {
  // The walks' extremes are ringed (View, Extremes).
  bool Extremes = false;
  // The features drawn along the walks (View, Features), or none, and their revision.
  const std::vector<TFeature>* Features = nullptr;
  std::uint64_t FeaturesRevision = 0;
  // What Edit, Find marks, or none.
  const TFoundOverlay* Found = nullptr;
  // The marked letter, and the letter the pointer is over on another kind of page (the skew
  // plot): positions.
  std::optional<std::uint64_t> MarkedLetter;
  std::optional<std::uint64_t> PointedLetter;
  // The records joined into the sequence shown (none when it is one record).
  const TJoinedRecords* Joined = nullptr;
};
