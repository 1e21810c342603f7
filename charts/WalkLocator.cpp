#include "charts/WalkLocator.h"

#include "vector/VectorialPage.h"

#include <algorithm>
#include <numeric>

TWalkLocator::TWalkLocator(const TWalkChart& AChart) : FChart(AChart) {
  int Entity = 0;
  for (std::size_t Walk = 0; Walk < AChart.Walks().size(); ++Walk) {
    if (AChart.Walks()[Walk]) {
      FEntities[Walk] = Entity++;
    }
  }
}

const TPath* TWalkLocator::PathOf(std::size_t AWalk) const {
  const TvVectorialPage* Page = FChart.Document().GetCurrentPageAsVectorial();
  const int Entity = FEntities[AWalk];
  if (Page == nullptr || Entity < 0 || Entity >= Page->GetEntitiesCount()) {
    return nullptr;
  }
  return dynamic_cast<const TPath*>(Page->GetEntity(static_cast<std::uint32_t>(Entity)));
}

std::int64_t TWalkLocator::PointOfLetter(std::size_t AWalk, std::uint64_t ALetter) const {
  if (ALetter == 0) {
    return 0;
  }
  const auto Letter = static_cast<std::int64_t>(ALetter);
  const int Frame = FChart.FrameOfWalk(AWalk);
  const std::int64_t Index = Frame == 0 ? Letter - 1 : (Letter - Frame) / 3;
  const auto Offset = static_cast<std::int64_t>(FChart.Walks()[AWalk]->Walked.Offset);
  return Index - Offset + 1;
}

std::uint64_t TWalkLocator::LetterOfPoint(std::size_t AWalk, std::int64_t APoint) const {
  if (APoint <= 0) {
    return 0;
  }
  // Point k follows the k-th letter walked.
  const auto InString =
      static_cast<std::int64_t>(FChart.Walks()[AWalk]->Walked.Offset) + APoint - 1;
  const int Frame = FChart.FrameOfWalk(AWalk);
  return static_cast<std::uint64_t>(Frame == 0 ? InString + 1 : 3 * InString + Frame);
}

std::int64_t TWalkLocator::PointBeforeLetter(std::size_t AWalk, std::uint64_t ALetter) const {
  const auto Letter = static_cast<std::int64_t>(ALetter);
  const int Frame = FChart.FrameOfWalk(AWalk);
  std::int64_t InString = Letter - 1;
  if (Frame != 0) {
    // The frame's first letter from ALetter on.
    const std::int64_t First = Letter + ((Frame - Letter) % 3 + 3) % 3;
    InString = (First - Frame) / 3;
  }
  return InString - static_cast<std::int64_t>(FChart.Walks()[AWalk]->Walked.Offset);
}

std::vector<TPagePoint> TWalkLocator::PointsAt(std::size_t AWalk,
                                               const std::vector<std::int64_t>& APoints) const {
  std::vector<TPagePoint> Result(APoints.size());
  const TPath* Path = PathOf(AWalk);
  if (Path == nullptr) {
    return Result;
  }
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
  for (std::size_t Walk = 0; Walk < FEntities.size(); ++Walk) {
    const TPath* Path = PathOf(Walk);
    if (Path == nullptr) {
      continue;
    }
    const std::optional<TNearestVertex> Near = Path->NearestVertex(AX, AY, AReach);
    if (Near && (!Best || Near->Distance < Best->Distance)) {
      Best = TWalkHit{Walk, Near->Index, LetterOfPoint(Walk, Near->Index),
                      TPagePoint{Near->X, Near->Y}, Near->Distance};
    }
  }
  return Best;
}

TWalkedStrings TWalkLocator::WalkedStrings(const TSequenceStrings& ASequences) const {
  const TChartWalks& Walks = FChart.Walks();
  TWalkedStrings Result;
  Result.Settings.Magnitude = FChart.Magnitude();
  for (std::size_t Walk = 0; Walk < Walks.size(); ++Walk) {
    Result.Settings.FramesShown[Walk] = Walks[Walk].has_value();
    if (Walks[Walk]) {
      const std::string_view Whole = StringOf(Walk, ASequences);
      const TWalkWindow& Walked = Walks[Walk]->Walked;
      Result.Strings[Walk] = Whole.substr(0, std::min(Whole.size(), Walked.Offset + Walked.Count));
      Result.Settings.Position = static_cast<std::int32_t>(Walked.Offset + 1);
    }
  }
  return Result;
}

std::uint64_t TWalkLocator::WalkedCount(std::size_t AWalk) const {
  const std::optional<TBranchResult>& Walk = FChart.Walks()[AWalk];
  return Walk ? Walk->Walked.Count : 0;
}

std::string_view TWalkLocator::StringOf(std::size_t AWalk,
                                        const TSequenceStrings& ASequences) const {
  const int Frame = FChart.FrameOfWalk(AWalk);
  return Frame == 0 ? std::string_view(ASequences.WholeSequence)
                    : std::string_view(ASequences.Frames[static_cast<std::size_t>(Frame - 1)]);
}
