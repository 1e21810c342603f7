/*
 * Turns search results into overlay data for a chart's walks: motif hits become stretches, and a
 * chosen letter becomes rings or the first walk and point stepping on it. Hits are translated from
 * positions to walked letters first. Letter lookups take a candidate point from the locator and
 * keep it only if StepsOn confirms it.
 */
#include "charts/FindOverlay.h"

#include "charts/FeatureOverlay.h"

namespace {

bool StepsOn(const TWalkLocator& ALocator, std::size_t AWalk, std::uint64_t ALetter,
             std::int64_t APoint) {
  // The order matters: LetterOfPoint is asked only about points from 1 to the walked count of a
  // held path. Mapping back to ALetter rejects a candidate point that belongs to another letter.
  return ALocator.PathOf(AWalk) != nullptr && APoint >= 1 &&
         APoint <= static_cast<std::int64_t>(ALocator.WalkedCount(AWalk)) &&
         ALocator.LetterOfPoint(AWalk, APoint) == ALetter;
}

} // namespace

std::vector<TOverlayStretch> MotifHitStretches(const TWalkLocator& ALocator,
                                               const std::vector<TMotifHit>& AHits,
                                               const TLetterPositions& APositions) {
  std::vector<TOverlayStretch> Stretches;
  const TOverlayStretch Plus{0, 0, 0, "+", MotifPlusColour, MotifStretchWidth};
  const TOverlayStretch Minus{0, 0, 0, "-", MotifMinusColour, MotifStretchWidth};
  for (const TMotifHit& Hit : AHits) {
    const TWalkedLetters Letters = WalkedLettersOf(Hit, APositions);
    // A hit holding no walked letters adds no stretch.
    if (!Letters.Empty()) {
      AddSpanStretches(ALocator, TLetterSpan{Letters.First, Letters.Last},
                       Hit.Strand == msPlus ? Plus : Minus, Stretches);
    }
  }
  return Stretches;
}

std::optional<TWalkPoint> WalkSteppingOn(const TWalkLocator& ALocator, std::uint64_t ALetter) {
  for (std::size_t Walk = 0; Walk < ALocator.Count(); ++Walk) {
    const std::int64_t Point = ALocator.PointOfLetter(Walk, ALetter);
    // Letter 0 means no item, so it matches no walk.
    if (ALetter != 0 && StepsOn(ALocator, Walk, ALetter, Point)) {
      return TWalkPoint{Walk, Point};
    }
  }
  return std::nullopt;
}

std::vector<TOverlayMark> FoundMarks(const TWalkLocator& ALocator, std::uint64_t ALetter,
                                     const std::string& ALabel) {
  std::vector<TOverlayMark> Marks;
  for (std::size_t Walk = 0; Walk < ALocator.Count() && ALetter != 0; ++Walk) {
    const std::int64_t Point = ALocator.PointOfLetter(Walk, ALetter);
    if (StepsOn(ALocator, Walk, ALetter, Point)) {
      Marks.push_back(
          TOverlayMark{ALocator.PointsAt(Walk, {Point}).front(), ALabel, osRing, FoundMarkColour});
    }
  }
  return Marks;
}
