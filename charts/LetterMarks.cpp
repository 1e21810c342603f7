#include "charts/LetterMarks.h"

std::vector<TOverlayMark> LetterMarks(const TWalkLocator& ALocator, std::uint64_t APosition,
                                      const TLetterPositions& APositions, const std::string& ALabel,
                                      const TvColor& AColour) {
  std::vector<TOverlayMark> Marks;
  // Positions that counted nothing number each letter as its own position (SequenceStringsOf).
  const bool Counted = APositions.Positions() != 0;
  if (APosition == 0 || (Counted && APosition > APositions.Positions())) {
    return Marks;
  }
  // The walked letter at APosition, or the last one before it.
  const std::uint64_t AtOrAfter = Counted ? APositions.LetterAt(APosition) : APosition;
  const std::uint64_t Letter = !Counted || (AtOrAfter <= APositions.Letters() &&
                                            APositions.PositionOf(AtOrAfter) == APosition)
                                   ? AtOrAfter
                                   : AtOrAfter - 1;
  if (Letter == 0) {
    return Marks;
  }
  for (std::size_t Walk = 0; Walk < ALocator.Count(); ++Walk) {
    if (ALocator.PathOf(Walk) == nullptr) {
      continue;
    }
    const std::int64_t Point = ALocator.PointOfLetter(Walk, Letter);
    const auto Count = static_cast<std::int64_t>(ALocator.WalkedCount(Walk));
    // A walk whose first letter comes after ALetter (a later frame) has not reached it.
    if (Point < 1 || Point > Count || ALocator.LetterOfPoint(Walk, Point) > Letter) {
      continue;
    }
    for (const TPagePoint& At : ALocator.PointsAt(Walk, {Point})) {
      Marks.push_back(TOverlayMark{At, ALabel, osRing, AColour});
    }
  }
  return Marks;
}
