// TPath::NearestVertex: the end point of a path nearest a query point, through the render
// index for compact points, else by a scan of every segment.
#include "vector/Path.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// The largest squared distance whose square root is at most ARadius, so that a point lies
// within the radius exactly when its squared distance is at most this; -1 for a negative or
// NaN radius, which nothing lies within. R * R may round either way; the steps correct it.
double SquaredReach(double ARadius) {
  if (!(ARadius >= 0)) {
    return -1;
  }
  constexpr double Infinity = std::numeric_limits<double>::infinity();
  double Square = ARadius * ARadius;
  while (std::sqrt(Square) > ARadius) {
    Square = std::nextafter(Square, 0.0);
  }
  while (Square < Infinity && std::sqrt(std::nextafter(Square, Infinity)) <= ARadius) {
    Square = std::nextafter(Square, Infinity);
  }
  return Square;
}

} // namespace

// A NearestVertex search: the query point and the best point so far. The squared radius is
// the distance to beat until a point is found, with an index no point has, so that the first
// point within the radius wins. Every squared distance, of a point or of a box, is computed
// the same way; rounding keeps order, so a box is never farther than a point inside it.
struct TPath::TNearestSearch {
  double X;
  double Y;
  double BestSquare;
  std::int32_t BestIndex = std::numeric_limits<std::int32_t>::max();
  double BestX = 0;
  double BestY = 0;

  void Consider(std::int32_t AIndex, double APointX, double APointY) noexcept {
    const double DX = APointX - X;
    const double DY = APointY - Y;
    const double Square = DX * DX + DY * DY;
    if (Square < BestSquare || (Square == BestSquare && AIndex < BestIndex)) {
      BestSquare = Square;
      BestIndex = AIndex;
      BestX = APointX;
      BestY = APointY;
    }
  }
  // The squared distance from the query point to the nearest point of ABox's box.
  double BoxSquare(const TRenderChunk& ABox) const noexcept {
    const double DX = std::max({ABox.MinX - X, X - ABox.MaxX, 0.0});
    const double DY = std::max({ABox.MinY - Y, Y - ABox.MaxY, 0.0});
    return DX * DX + DY * DY;
  }
  // Whether points at squared distance ASquare or more, with indices AFirst or more, may
  // still beat the best.
  bool MayImprove(double ASquare, std::size_t AFirst) const noexcept {
    return ASquare < BestSquare ||
           (ASquare == BestSquare && AFirst < static_cast<std::size_t>(BestIndex));
  }
};

std::optional<TNearestVertex> TPath::NearestVertex(double AX, double AY, double ARadius) const {
  if (std::isnan(AX) || std::isnan(AY)) {
    return std::nullopt;
  }
  TNearestSearch Search{AX, AY, SquaredReach(ARadius)};
  if (Search.BestSquare < 0 || Len <= 0) {
    return std::nullopt;
  }
  if (const TCompactPoints* Compact = FCompact.get()) {
    if (RenderIndexMatches()) {
      NearestIndexed(Search);
    } else {
      std::int64_t X = Compact->FirstX();
      std::int64_t Y = Compact->FirstY();
      Search.Consider(0, static_cast<double>(X), static_cast<double>(Y));
      std::int32_t Index = 1;
      Compact->Walk(
          1, static_cast<std::size_t>(Len), X, Y, [&](std::int64_t APointX, std::int64_t APointY) {
            Search.Consider(Index++, static_cast<double>(APointX), static_cast<double>(APointY));
          });
    }
  } else {
    std::int32_t Index = 0;
    for (const TPathSegment* Segment = Points; Segment != nullptr && Index < Len;
         Segment = Segment->Next, ++Index) {
      double X = 0;
      double Y = 0;
      if (Segment->GetEndPoint(X, Y)) {
        Search.Consider(Index, X, Y);
      }
    }
  }
  if (Search.BestIndex == std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return TNearestVertex{Search.BestIndex, Search.BestX, Search.BestY, std::sqrt(Search.BestSquare)};
}

void TPath::NearestIndexed(TNearestSearch& ASearch) const {
  const TCompactPoints& Compact = *FCompact;
  const std::size_t Runs = FRenderChunks.size();
  // Boxes to look into: a group's runs, or a single run.
  struct TCandidate {
    double Square;
    std::size_t FirstRun;
    std::size_t EndRun;
  };
  const auto Offer = [&ASearch](std::vector<TCandidate>& AList, const TRenderChunk& ABox,
                                std::size_t AFirstRun, std::size_t AEndRun) {
    const double Square = ASearch.BoxSquare(ABox);
    if (ASearch.MayImprove(Square, AFirstRun * RenderChunkSize)) {
      AList.push_back({Square, AFirstRun, AEndRun});
    }
  };
  const auto NearestFirst = [](std::vector<TCandidate>& AList) {
    std::sort(AList.begin(), AList.end(), [](const TCandidate& AOne, const TCandidate& AOther) {
      return AOne.Square < AOther.Square ||
             (AOne.Square == AOther.Square && AOne.FirstRun < AOther.FirstRun);
    });
  };
  const auto ScanRun = [&](std::size_t ARun) {
    const std::size_t First = ARun * RenderChunkSize;
    const std::size_t Last = First + static_cast<std::size_t>(FRenderChunks[ARun].Count);
    std::int64_t X = 0;
    std::int64_t Y = 0;
    if (First == 0) {
      X = Compact.FirstX();
      Y = Compact.FirstY();
      ASearch.Consider(0, static_cast<double>(X), static_cast<double>(Y));
    } else {
      // The run before ends at the point before this run's first.
      X = static_cast<std::int64_t>(FRenderChunks[ARun - 1].EndX);
      Y = static_cast<std::int64_t>(FRenderChunks[ARun - 1].EndY);
    }
    auto Index = static_cast<std::int32_t>(std::max<std::size_t>(First, 1));
    Compact.Walk(std::max<std::size_t>(First, 1), Last, X, Y,
                 [&](std::int64_t APointX, std::int64_t APointY) {
                   ASearch.Consider(Index++, static_cast<double>(APointX),
                                    static_cast<double>(APointY));
                 });
  };

  // The groups sum up every run but the last; without them every run is a candidate of its own.
  std::vector<TCandidate> Candidates;
  std::size_t Grouped = 0;
  if (Runs > 0 && RenderGroupsMatch()) {
    Grouped = Runs - 1;
    for (std::size_t Group = 0; Group < FRenderGroups.size(); ++Group) {
      const std::size_t FirstRun = Group * RenderGroupSize;
      Offer(Candidates, FRenderGroups[Group], FirstRun,
            std::min(FirstRun + RenderGroupSize, Grouped));
    }
  }
  for (std::size_t Run = Grouped; Run < Runs; ++Run) {
    Offer(Candidates, FRenderChunks[Run], Run, Run + 1);
  }
  NearestFirst(Candidates);
  // In that order, once a box cannot beat the best, no box after it can.
  std::vector<TCandidate> GroupRuns;
  for (const TCandidate& Candidate : Candidates) {
    if (!ASearch.MayImprove(Candidate.Square, Candidate.FirstRun * RenderChunkSize)) {
      break;
    }
    if (Candidate.EndRun - Candidate.FirstRun == 1) {
      ScanRun(Candidate.FirstRun);
      continue;
    }
    GroupRuns.clear();
    for (std::size_t Run = Candidate.FirstRun; Run < Candidate.EndRun; ++Run) {
      Offer(GroupRuns, FRenderChunks[Run], Run, Run + 1);
    }
    NearestFirst(GroupRuns);
    for (const TCandidate& Run : GroupRuns) {
      if (!ASearch.MayImprove(Run.Square, Run.FirstRun * RenderChunkSize)) {
        break;
      }
      ScanRun(Run.FirstRun);
    }
  }
}
