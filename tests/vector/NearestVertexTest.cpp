// The point of a path nearest a query point: the same answer for compact points (searched
// through the render index) and for a chain (scanned), and for long walks the answer of a
// plain scan of every point.
#include "vector/Path.h"
#include "vector/PathSegment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A compact path through APoints: a move-to the first, lines to the others.
void AppendWalk(TPath& APath, const std::vector<TvWholePoint>& APoints) {
  APath.AppendPoint(stMoveTo, static_cast<double>(APoints[0].X), static_cast<double>(APoints[0].Y));
  for (std::size_t I = 1; I < APoints.size(); ++I) {
    APath.AppendLine(static_cast<double>(APoints[I].X), static_cast<double>(APoints[I].Y));
  }
}

// The nearest point by looking at every one: the smallest squared distance, the first of
// equal ones, within the radius when its square root is.
std::optional<TNearestVertex> NearestByScan(const std::vector<TvWholePoint>& APoints, double AX,
                                            double AY, double ARadius) {
  std::optional<TNearestVertex> Best;
  double BestSquare = Infinity;
  for (std::size_t I = 0; I < APoints.size(); ++I) {
    const auto X = static_cast<double>(APoints[I].X);
    const auto Y = static_cast<double>(APoints[I].Y);
    const double Square = (X - AX) * (X - AX) + (Y - AY) * (Y - AY);
    if (std::sqrt(Square) <= ARadius && (!Best || Square < BestSquare)) {
      BestSquare = Square;
      Best = TNearestVertex{static_cast<std::int32_t>(I), X, Y, std::sqrt(Square)};
    }
  }
  return Best;
}

void ExpectSame(const std::optional<TNearestVertex>& AFound,
                const std::optional<TNearestVertex>& AExpected) {
  ASSERT_EQ(AFound.has_value(), AExpected.has_value());
  if (AFound) {
    EXPECT_EQ(AFound->Index, AExpected->Index);
    EXPECT_EQ(AFound->X, AExpected->X);
    EXPECT_EQ(AFound->Y, AExpected->Y);
    EXPECT_EQ(AFound->Distance, AExpected->Distance);
  }
}

// A square walked round from (0, 0) and back to it: point 4 revisits point 0.
const std::vector<TvWholePoint> Square = {{0, 0}, {3, 0}, {3, 4}, {0, 4}, {0, 0}};

struct TQueryCase {
  const char* What;
  double X;
  double Y;
  double Radius;
  std::int32_t Index; // -1 for none
  double Distance;
};

const TQueryCase SquareCases[] = {
    {"exact hit", 3, 4, 1, 2, 0},
    {"near a corner", 0.25, 4.5, 1, 3, std::hypot(0.25, 0.5)},
    {"a revisited point goes by its first index", 0, 0, 1, 0, 0},
    {"radius 0 at a point", 3, 0, 0, 1, 0},
    {"radius 0 beside every point", 3, 0.5, 0, -1, 0},
    {"two at the same distance: the lower index", 3, 2, 5, 1, 2},
    {"the radius holds a point exactly on it", 3, 2, 2, 1, 2},
    {"four at the same distance: the lowest index", 1.5, 2, 10, 0, 2.5},
    {"nothing within the radius", 10, 10, 5, -1, 0},
    {"an infinite radius reaches everything", -100, 2, Infinity, 0, std::hypot(100, 2)},
    {"a negative radius holds nothing", 3, 4, -1, -1, 0},
    {"a NaN radius holds nothing", 3, 4, NaN, -1, 0},
    {"a NaN query point has no nearest", NaN, 4, 10, -1, 0},
};

TEST(NearestVertexTest, SquareWalkCompactAndAsChain) {
  TPath Compact(nullptr);
  AppendWalk(Compact, Square);
  ASSERT_TRUE(Compact.IsCompact());
  TPath Chain(nullptr);
  AppendWalk(Chain, Square);
  Chain.ConvertToChain();
  for (const TQueryCase& C : SquareCases) {
    for (const TPath* Path : {&Compact, &Chain}) {
      SCOPED_TRACE(std::string(C.What) + (Path->IsCompact() ? ", compact" : ", chain"));
      const std::optional<TNearestVertex> Found = NearestVertex(*Path, C.X, C.Y, C.Radius);
      if (C.Index < 0) {
        EXPECT_FALSE(Found.has_value());
        continue;
      }
      ASSERT_TRUE(Found.has_value());
      EXPECT_EQ(Found->Index, C.Index);
      EXPECT_EQ(Found->X, static_cast<double>(Square[static_cast<std::size_t>(C.Index)].X));
      EXPECT_EQ(Found->Y, static_cast<double>(Square[static_cast<std::size_t>(C.Index)].Y));
      EXPECT_DOUBLE_EQ(Found->Distance, C.Distance);
    }
  }
}

TEST(NearestVertexTest, EmptyPathHasNoNearest) {
  const TPath Empty(nullptr);
  EXPECT_FALSE(NearestVertex(Empty, 0, 0, Infinity).has_value());
}

// A chain of every kind of segment: each counts with its end point and its place in the chain,
// one without an end point not at all.
TEST(NearestVertexTest, ChainOfMixedSegmentsUsesEachEndPoint) {
  TPath Path(nullptr);
  auto* Start = Path.NewSegment<T2DSegment>();
  Start->SegmentType = stMoveTo;
  Start->X = 10;
  Start->Y = 10;
  Path.AppendSegment(Start);
  auto* Line = Path.NewSegment<T2DSegment>();
  Line->X = 1.5;
  Line->Y = 0.5;
  Path.AppendSegment(Line);
  Path.AppendSegment(Path.NewSegment<TPathSegment>()); // no end point
  auto* Bezier = Path.NewSegment<T2DBezierSegment>();
  Bezier->SegmentType = st2DBezier;
  Bezier->X2 = 6;
  Bezier->Y2 = 3;
  Bezier->X = 4;
  Bezier->Y = 4;
  Path.AppendSegment(Bezier);
  auto* Line3D = Path.NewSegment<T3DSegment>();
  Line3D->SegmentType = st3DLine;
  Line3D->X = 2;
  Line3D->Y = 2;
  Line3D->Z = 9;
  Path.AppendSegment(Line3D);
  ASSERT_FALSE(Path.IsCompact());

  struct TChainCase {
    double X;
    double Y;
    double Radius;
    std::int32_t Index;
  };
  const TChainCase Cases[] = {
      {1.5, 0.5, 0, 1}, // a point off the whole numbers
      {2.1, 2.1, 1, 4}, // a 3-D line's end
      {6, 3, 2.5, 3},   // a curve's end point, not its control point
      {0, 0, 0.5, -1},  // the segment without a point is no point at (0, 0)
      {10, 10, 0, 0},   // the move-to
  };
  for (const TChainCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << "query " << C.X << "," << C.Y << " radius " << C.Radius);
    const std::optional<TNearestVertex> Found = NearestVertex(Path, C.X, C.Y, C.Radius);
    ASSERT_EQ(Found.has_value(), C.Index >= 0);
    if (Found) {
      EXPECT_EQ(Found->Index, C.Index);
    }
  }
}

// Two points at the same distance in different runs of the index, the later one found first:
// its run's box holds the query point, while the earlier one's box is exactly that distance
// away. The search must still look into the box at the best distance for the lower index.
TEST(NearestVertexTest, TieInABoxAtTheBestDistanceGoesToTheLowerIndex) {
  // Runs 0 and 1 (points 0 to 511) pace beside the query point (-100, -100), 11 away, but
  // for point 300, 10 away. Run 2 walks round it, no nearer than 10, at (-110, -100).
  std::vector<TvWholePoint> Walk;
  for (std::int64_t I = 0; I < 512; ++I) {
    Walk.push_back({I % 2 == 0 ? -100 : -99, -89});
  }
  Walk[300] = {-100, -90};
  for (std::int64_t X = -100; X >= -115; --X) {
    Walk.push_back({X, -89});
  }
  for (std::int64_t Y = -90; Y >= -100; --Y) {
    Walk.push_back({-115, Y});
  }
  for (std::int64_t X = -114; X <= -110; ++X) {
    Walk.push_back({X, -100});
  }
  while (Walk.size() < 700) {
    Walk.push_back({Walk.size() % 2 == 0 ? -110 : -111, -100});
  }
  TPath Path(nullptr);
  AppendWalk(Path, Walk);
  const std::optional<TNearestVertex> Found = NearestVertex(Path, -100, -100, 20);
  ASSERT_TRUE(Found.has_value());
  EXPECT_EQ(Found->Index, 300);
  EXPECT_EQ(Found->Distance, 10);
}

// Pseudo-random walks past several groups of the render index (65,536 segments each), the last
// one partial: a lattice walk of unit steps that crosses its own points over and over (ties
// between far-apart indices everywhere), and a drifting walk of the four Natural steps at
// scale 3 built in batches, as a chart traces it. For query points on the walk, between its
// points, and far away, and radii from 0 to infinite, the search through the index finds what
// looking at every point finds.
TEST(NearestVertexTest, LongWalksAnswerAsAScanOfEveryPoint) {
  constexpr std::size_t Points = 150'001;
  for (const bool Drifting : {false, true}) {
    SCOPED_TRACE(Drifting ? "drifting walk" : "lattice walk");
    std::mt19937 Random(Drifting ? 7 : 11);
    std::vector<TvWholePoint> Walk{{5, -2}};
    Walk.reserve(Points);
    while (Walk.size() < Points) {
      TvWholePoint Next = Walk.back();
      const unsigned Step = Random() % 4;
      const std::int64_t Scale = Drifting ? 3 : 1;
      if (Step == 0) {
        Next.X -= Scale;
      } else if (Step == 1) {
        Next.X += Drifting ? 2 * Scale : Scale;
      } else if (Step == 2) {
        Next.Y += Drifting ? 4 * Scale : Scale;
      } else {
        Next.Y -= Drifting ? 3 * Scale : Scale;
      }
      Walk.push_back(Next);
    }
    TPath Path(nullptr);
    if (Drifting) {
      Path.AppendPoint(stMoveTo, static_cast<double>(Walk[0].X), static_cast<double>(Walk[0].Y));
      for (std::size_t I = 1; I < Walk.size(); I += 1000) {
        const std::size_t Count = std::min<std::size_t>(1000, Walk.size() - I);
        Path.AppendLines(std::span<const TvWholePoint>(Walk.data() + I, Count));
      }
    } else {
      AppendWalk(Path, Walk);
    }
    ASSERT_TRUE(Path.IsCompact());
    ASSERT_EQ(Path.Len, static_cast<std::int32_t>(Points));

    std::int64_t MinX = Walk[0].X;
    std::int64_t MaxX = MinX;
    std::int64_t MinY = Walk[0].Y;
    std::int64_t MaxY = MinY;
    for (const TvWholePoint& Point : Walk) {
      MinX = std::min(MinX, Point.X);
      MaxX = std::max(MaxX, Point.X);
      MinY = std::min(MinY, Point.Y);
      MaxY = std::max(MaxY, Point.Y);
    }
    const auto Width = static_cast<double>(MaxX - MinX);
    const auto Height = static_cast<double>(MaxY - MinY);
    const double Extent = std::max(Width, Height);
    std::uniform_real_distribution<double> Unit(0, 1);
    for (int Query = 0; Query < 240; ++Query) {
      double X = 0;
      double Y = 0;
      switch (Query % 4) {
      case 0: { // on a point of the walk
        const TvWholePoint& Point = Walk[Random() % Walk.size()];
        X = static_cast<double>(Point.X);
        Y = static_cast<double>(Point.Y);
        break;
      }
      case 1: // at whole numbers in the walk's box, where ties are likely
        X = std::round(static_cast<double>(MinX) + Unit(Random) * Width);
        Y = std::round(static_cast<double>(MinY) + Unit(Random) * Height);
        break;
      case 2: // anywhere in and around the box
        X = static_cast<double>(MinX) + (Unit(Random) * 1.2 - 0.1) * Width;
        Y = static_cast<double>(MinY) + (Unit(Random) * 1.2 - 0.1) * Height;
        break;
      default: // far away
        X = static_cast<double>(MaxX) + (1 + Unit(Random) * 2) * Extent;
        Y = static_cast<double>(MinY) - Unit(Random) * Extent;
      }
      const double Radii[] = {
          0, 1, 2.5, Unit(Random) * Extent / 20, Unit(Random) * Extent * 3, Infinity};
      const double Radius = Radii[(Query / 4) % std::size(Radii)];
      SCOPED_TRACE(testing::Message() << "query " << X << "," << Y << " radius " << Radius);
      ExpectSame(NearestVertex(Path, X, Y, Radius), NearestByScan(Walk, X, Y, Radius));
    }
  }
}

} // namespace
