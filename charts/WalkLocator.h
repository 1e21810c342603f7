#pragma once

#include "charts/ChartAssembly.h"
#include "intake/Nucleotides.h"
#include "vector/Path.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

// The strings and settings that walk exactly the walks of a chart: each string cut after its
// walk's last letter, Position its first letter, the frames shown those the chart walks. Fed
// to RalvaneExtremes, SelvaneExtremes or the walk data, they give the chart's own walks.
struct TWalkedStrings {
  std::array<std::string_view, 3> Strings{};
  TChartSettings Settings;
};

// A page point of a chart, in page units.
struct TPagePoint {
  double X = 0;
  double Y = 0;
  friend bool operator==(const TPagePoint&, const TPagePoint&) = default;
};

// The walk point nearest a page point, with the letter the walk has just stepped on there.
struct TWalkHit {
  std::size_t Walk = 0;     // element of the chart's Walks()
  std::int64_t Point = 0;   // point index on the walk: 0 its start, k after its k-th letter
  std::uint64_t Letter = 0; // number of that letter in the whole sequence; 0 at the start
  TPagePoint At;            // the point
  double Distance = 0;      // from the page point asked about, in page units
};

// Letters and walk points of one chart, in both directions: where on each walk the walk stands
// after a letter of the whole sequence, and which letter brought it to a point. Every walk of the
// chart is a path entity of its page, walks first in tracing order; walk k of the three-frame
// chart steps on frame k + 1 (letters k + 1, k + 4, ...), the whole-sequence chart's one walk on
// every letter. A walk covers the letters of its window (TBranchResult::Walked) only.
//
// The locator refers to the chart, which must outlive it.
class TWalkLocator {
public:
  explicit TWalkLocator(const TWalkChart& AChart);

  // The path of walk AWalk, or null when the chart does not walk it.
  const TPath* PathOf(std::size_t AWalk) const;
  // The page entity of walk AWalk, or -1.
  int EntityOf(std::size_t AWalk) const { return FEntities[AWalk]; }

  // The point index on walk AWalk after the letter ALetter of the whole sequence (0 for 0, the
  // start). A letter of another frame gives the point after the frame's letter before it.
  std::int64_t PointOfLetter(std::size_t AWalk, std::uint64_t ALetter) const;
  // The letter of the whole sequence after which walk AWalk stands at point APoint (0 for the
  // start point).
  std::uint64_t LetterOfPoint(std::size_t AWalk, std::int64_t APoint) const;
  // The point index on walk AWalk before the first letter it steps on from ALetter on: where a
  // part of the sequence beginning at ALetter begins on the walk.
  std::int64_t PointBeforeLetter(std::size_t AWalk, std::uint64_t ALetter) const;

  // The page points of walk AWalk at the point indices APoints (any order, repeats allowed), in
  // one pass over its path; an index off the walk gives (0, 0).
  std::vector<TPagePoint> PointsAt(std::size_t AWalk,
                                   const std::vector<std::int64_t>& APoints) const;

  // The walk point nearest (AX, AY) within AReach page units, over all walks; the walk traced
  // first wins a tie. Nothing when no point is that near.
  std::optional<TWalkHit> Nearest(double AX, double AY, double AReach) const;

  // The letters walk AWalk steps on (its window's length); 0 for a walk the chart does not hold.
  std::uint64_t WalkedCount(std::size_t AWalk) const;

  // The strings and settings that walk exactly the chart's walks, from ASequences (the strings the
  // chart was built from).
  TWalkedStrings WalkedStrings(const TSequenceStrings& ASequences) const;

  // The string each walk stepped on, from ASequences: a frame, or the whole sequence.
  std::string_view StringOf(std::size_t AWalk, const TSequenceStrings& ASequences) const;

private:
  const TWalkChart& FChart;
  std::array<int, 3> FEntities{-1, -1, -1};
};
