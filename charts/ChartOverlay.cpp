/*
 * Works out the marks laid over a chart's walks, and formats the numbers that label them. For each
 * walk it first gathers point indices, then asks the locator for their page points in one call,
 * and turns each point into a mark.
 */
#include "charts/ChartOverlay.h"

std::vector<TOverlayMark> ExtremeMarks(const TWalkLocator& ALocator,
                                       const std::vector<TWalkExtremes>& ARows,
                                       const TLetterPositions& APositions) {
  std::vector<TOverlayMark> Marks;
  for (const TWalkExtremes& Row : ARows) {
    const std::size_t Walk = ALocator.WalkNamed(Row.Walk);
    // Count() stands for a name that no walk has. Such a row, or one whose walk has no path, gives
    // no rings.
    if (Walk == ALocator.Count() || ALocator.PathOf(Walk) == nullptr) {
      continue;
    }
    const std::array<const TWalkExtreme*, 4> Extremes{&Row.MinX, &Row.MaxX, &Row.MinY, &Row.MaxY};
    std::vector<std::int64_t> Indices;
    for (const TWalkExtreme* Extreme : Extremes) {
      Indices.push_back(ALocator.PointOfLetter(Walk, static_cast<std::uint64_t>(Extreme->At)));
    }
    const std::vector<TPagePoint> Points = ALocator.PointsAt(Walk, Indices);
    for (std::size_t I = 0; I < Extremes.size(); ++I) {
      const std::uint64_t Position =
          APositions.PositionOf(static_cast<std::uint64_t>(Extremes[I]->At));
      Marks.push_back(TOverlayMark{Points[I], GroupedNumber(static_cast<std::int64_t>(Position)),
                                   osRing, ExtremeMarkColour});
    }
  }
  return Marks;
}

std::vector<TOverlayMark> JoinMarks(const TWalkLocator& ALocator,
                                    const std::vector<std::uint64_t>& AStarts,
                                    const TLetterPositions& APositions) {
  std::vector<TOverlayMark> Marks;
  if (AStarts.empty()) {
    return Marks;
  }
  for (std::size_t Walk = 0; Walk < ALocator.Count(); ++Walk) {
    if (ALocator.PathOf(Walk) == nullptr) {
      continue;
    }
    const auto Count = static_cast<std::int64_t>(ALocator.WalkedCount(Walk));
    std::vector<std::int64_t> Indices;
    for (const std::uint64_t Start : AStarts) {
      const std::int64_t Point = ALocator.PointBeforeLetter(Walk, APositions.LetterAt(Start));
      // A walk of Count letters has Count + 1 points, from 0 at its start to Count after its last
      // letter. Any other index is a start outside the walk.
      if (Point >= 0 && Point <= Count) {
        Indices.push_back(Point);
      }
    }
    for (const TPagePoint& Point : ALocator.PointsAt(Walk, Indices)) {
      Marks.push_back(TOverlayMark{Point, {}, osCross, JoinMarkColour});
    }
  }
  return Marks;
}

std::string GroupedNumber(std::int64_t ANumber) {
  const std::string Digits = std::to_string(ANumber < 0 ? -ANumber : ANumber);
  std::string Text = ANumber < 0 ? "-" : "";
  for (std::size_t I = 0; I < Digits.size(); ++I) {
    // A comma goes in where a multiple of three digits is left: 3923620 gets one before index 1
    // (six left) and index 4 (three left). The test for I > 0 keeps 123456 from starting with a
    // comma.
    if (I > 0 && (Digits.size() - I) % 3 == 0) {
      Text += ',';
    }
    Text += Digits[I];
  }
  return Text;
}
