/*
 * Translates between letter numbers in the whole sequence, point indices on a chart's walks and
 * points on the page. Letter numbers become 0-based places in the walk's own string, and the
 * window's Offset then turns those into point indices, with point k standing after the k-th walked
 * letter. PathOf finds the drawn path that PointsAt and Nearest read, and Nearest passes the index
 * it finds to LetterOfPoint. Nothing is cached: each call reads the chart again.
 */
#include "charts/WalkLocator.h"

#include "vector/VectorialPage.h"

#include <algorithm>
#include <numeric>

// The search stops at the first match. Compare the result with Count() before using it as a walk
// index, since Walk does not check its argument.
std::size_t TWalkLocator::WalkNamed(std::string_view AName) const {
  std::size_t Walk = 0;
  while (Walk < Count() && FChart.Walks()[Walk].Identity.Name != AName) {
    ++Walk;
  }
  return Walk;
}

const TPath* TWalkLocator::PathOf(std::size_t AWalk) const {
  const TvVectorialPage* Page = FChart.Document().GetCurrentPageAsVectorial();
  const std::int32_t Entity = Walk(AWalk).Entity;
  // The sign is tested before the cast below, which would turn a negative entity into a huge
  // index.
  if (Page == nullptr || Entity < 0 || Entity >= Page->GetEntitiesCount()) {
    return nullptr;
  }
  // An entity that is not a path also gives null, so callers have a single failure to test for.
  return dynamic_cast<const TPath*>(Page->GetEntity(static_cast<std::uint32_t>(Entity)));
}

std::int64_t TWalkLocator::PointOfLetter(std::size_t AWalk, std::uint64_t ALetter) const {
  if (ALetter == 0) {
    return 0;
  }
  const auto Letter = static_cast<std::int64_t>(ALetter);
  const int Frame = Walk(AWalk).Identity.Frame;
  // Frame 2 holds letters 2, 5, 8, so letter 8 gives index 2, and letter 9 gives 2 as well because
  // the division drops the remainder.
  const std::int64_t Index = Frame == 0 ? Letter - 1 : (Letter - Frame) / 3;
  const auto Offset = static_cast<std::int64_t>(Walk(AWalk).Traced.Walked.Offset);
  // The result is not clamped to the window: letters past its end give indices above the walked
  // count.
  return Index - Offset + 1;
}

std::uint64_t TWalkLocator::LetterOfPoint(std::size_t AWalk, std::int64_t APoint) const {
  // Returning here also keeps a negative point out of the unsigned sum below.
  if (APoint <= 0) {
    return 0;
  }
  // Point k follows the k-th letter walked.
  const std::uint64_t InString =
      Walk(AWalk).Traced.Walked.Offset + static_cast<std::uint64_t>(APoint) - 1;
  return Walk(AWalk).Identity.LetterOf(InString);
}

std::int64_t TWalkLocator::PointBeforeLetter(std::size_t AWalk, std::uint64_t ALetter) const {
  const auto Letter = static_cast<std::int64_t>(ALetter);
  const int Frame = Walk(AWalk).Identity.Frame;
  std::int64_t InString = Letter - 1;
  // The remainder of a negative number is negative in C++, hence the added 3: for frame 1 and
  // letter 3, -2 becomes 1, First is 4 and InString is 1.
  if (Frame != 0) {
    // The frame's first letter from ALetter on.
    const std::int64_t First = Letter + ((Frame - Letter) % 3 + 3) % 3;
    InString = (First - Frame) / 3;
  }
  // No 1 is added, unlike in PointOfLetter, because the point before a letter is wanted.
  return InString - static_cast<std::int64_t>(Walk(AWalk).Traced.Walked.Offset);
}

std::vector<TPagePoint> TWalkLocator::PointsAt(std::size_t AWalk,
                                               const std::vector<std::int64_t>& APoints) const {
  std::vector<TPagePoint> Result(APoints.size());
  const TPath* Path = PathOf(AWalk);
  if (Path == nullptr) {
    return Result;
  }
  // Sorting places instead of the values lets one forward pass serve every request while each
  // answer lands in the caller's order. For {5, -1, 5} the -1 is skipped at once and segment 5
  // fills both other elements.
  std::vector<std::size_t> Order(APoints.size());
  std::iota(Order.begin(), Order.end(), std::size_t{0});
  std::sort(Order.begin(), Order.end(), [&](std::size_t ALeft, std::size_t ARight) {
    return APoints[ALeft] < APoints[ARight];
  });
  auto Next = Order.begin();
  TPathReader Reader(*Path);
  std::int64_t Index = 0;
  for (const TPathSegment* Segment = Reader.Next(); Segment != nullptr && Next != Order.end();
       Segment = Reader.Next(), ++Index) {
    while (Next != Order.end() && APoints[*Next] < Index) {
      ++Next; // an index before the first point, or one already passed
    }
    const auto* Point = static_cast<const T2DSegment*>(nullptr);
    for (; Next != Order.end() && APoints[*Next] == Index; ++Next) {
      if (Point == nullptr) {
        // The cast is made once per requested segment, however often its index repeats; a segment
        // of another type leaves (0, 0).
        Point = dynamic_cast<const T2DSegment*>(Segment);
      }
      if (Point != nullptr) {
        Result[*Next] = TPagePoint{Point->X, Point->Y};
      }
    }
  }
  return Result;
}

std::optional<TWalkHit> TWalkLocator::Nearest(double AX, double AY, double AReach) const {
  std::optional<TWalkHit> Best;
  for (std::size_t Each = 0; Each < Count(); ++Each) {
    const TPath* Path = PathOf(Each);
    if (Path == nullptr) {
      continue;
    }
    const std::optional<TNearestVertex> Near = Path->NearestVertex(AX, AY, AReach);
    // The strict comparison keeps the earlier walk on a tie.
    if (Near && (!Best || Near->Distance < Best->Distance)) {
      Best = TWalkHit{Each, Near->Index, LetterOfPoint(Each, Near->Index),
                      TPagePoint{Near->X, Near->Y}, Near->Distance};
    }
  }
  return Best;
}

TWalkedStrings TWalkLocator::WalkedStrings(const TSequenceStrings& ASequences) const {
  // Each walk's letters are the end of its string up to where the walk stops, walked from its
  // first letter on.
  TWalkedStrings Result;
  Result.Settings.Magnitude = FChart.Magnitude();
  Result.Settings.FramesShown = {false, false, false};
  for (std::size_t Each = 0; Each < Count(); ++Each) {
    const int Frame = Walk(Each).Identity.Frame;
    const std::size_t Slot = Frame == 0 ? 0 : static_cast<std::size_t>(Frame - 1);
    const std::string_view Whole = StringOf(Each, ASequences);
    const TWalkWindow& Walked = Walk(Each).Traced.Walked;
    Result.Settings.FramesShown[Slot] = true;
    // With Offset 3 and Count 4 the first 7 letters are kept and Position becomes 4. The result
    // holds views, so ASequences must outlive it.
    Result.Strings[Slot] = Whole.substr(0, std::min(Whole.size(), Walked.Offset + Walked.Count));
    // One Position serves all the strings and the last walk sets it, so the walks need a common
    // Offset.
    Result.Settings.Position = static_cast<std::int32_t>(Walked.Offset + 1);
  }
  return Result;
}

std::string_view TWalkLocator::StringOf(std::size_t AWalk,
                                        const TSequenceStrings& ASequences) const {
  const int Frame = Walk(AWalk).Identity.Frame;
  return Frame == 0 ? std::string_view(ASequences.WholeSequence)
                    : std::string_view(ASequences.Frames[static_cast<std::size_t>(Frame - 1)]);
}
