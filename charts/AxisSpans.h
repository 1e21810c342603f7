#pragma once

#include "charts/MotifSearch.h"
#include "intake/FeatureTable.h"
#include "vector/VectorialTypes.h"

#include <cstdint>
#include <vector>

// A stretch of positions marked along a plot's position axis: a feature (its first to its last
// letter) or a motif hit, in its colour, on one of the rows under the axis.
struct TAxisSpan {
  std::uint64_t First = 0;
  std::uint64_t Last = 0;
  TvColor Colour;
  // 0: features on the plus strand (and of both strands), 1: on the minus strand, 2: motif hits.
  int Row = 0;
  friend bool operator==(const TAxisSpan&, const TAxisSpan&) = default;
};
inline constexpr int AxisSpanRows = 3;

// The spans of AFeatures (coloured as along the walks, FeatureColour; a feature across the origin
// gives two, from its Start() to the record's end and from 1 to its End()) and of AHits (in the
// motif hits' strand colours), features first, each in the order given.
std::vector<TAxisSpan> AxisSpans(const std::vector<TFeature>& AFeatures,
                                 const std::vector<TMotifHit>& AHits);
