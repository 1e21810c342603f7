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
// after a letter of the whole sequence, and which letter brought it to a point. Walks are named
// by their place in the chart's Walks(); each is a path entity of the chart's page and numbers
// its letters as its TWalkIdentity says. A walk covers the letters of its window
// (TBranchResult::Walked) only.
//
// The locator refers to the chart, which must outlive it.
class TWalkLocator {
public:
  explicit TWalkLocator(const TWalkChart& AChart) : FChart(AChart) {}

  // The number of walks.
  std::size_t Count() const noexcept { return FChart.Walks().size(); }
  const TChartWalk& Walk(std::size_t AWalk) const { return FChart.Walks()[AWalk]; }
  // The place in Walks() of the walk named AName ("1".."3", "whole"), or Count() when none is.
  std::size_t WalkNamed(std::string_view AName) const;
  // The path of walk AWalk, or null when the page does not hold it.
  const TPath* PathOf(std::size_t AWalk) const;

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

  // The letters walk AWalk steps on (its window's length).
  std::uint64_t WalkedCount(std::size_t AWalk) const { return Walk(AWalk).Traced.Walked.Count; }

  // The strings and settings that walk exactly the chart's walks, from ASequences (the strings the
  // chart was built from); Strings[f - 1] for frame f, Strings[0] for the whole sequence.
  TWalkedStrings WalkedStrings(const TSequenceStrings& ASequences) const;

  // The string each walk stepped on, from ASequences: a frame, or the whole sequence.
  std::string_view StringOf(std::size_t AWalk, const TSequenceStrings& ASequences) const;

private:
  const TWalkChart& FChart;
};
