// Reading a part of a path through its render index: the points of the runs not taken, in order,
// the same for compact points and for a chain, and each run offered with a box holding all its
// points.
#include "vector/Path.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

struct TRead {
  std::vector<std::pair<double, double>> Points;
  std::vector<std::array<double, 4>> Taken;    // boxes of the runs taken
  std::vector<std::pair<double, double>> Ends; // the last points of the runs taken
};

// Reads AFirst..ALast of APath, taking every other run offered (the first one among them).
TRead ReadTakingEveryOtherRun(const TPath& APath, std::int64_t AFirst, std::int64_t ALast) {
  TRead Read;
  int Offered = 0;
  APath.ReadPointsOrRuns(
      AFirst, ALast,
      [&](const TPath::TRunBox& ABox) {
        if (Offered++ % 2 == 0) {
          Read.Taken.push_back({ABox.MinX, ABox.MaxX, ABox.MinY, ABox.MaxY});
          Read.Ends.emplace_back(ABox.EndX, ABox.EndY);
          return true;
        }
        return false;
      },
      [&](double AX, double AY) { Read.Points.emplace_back(AX, AY); });
  return Read;
}

} // namespace

TEST(ReadPointsOrRuns, GivesThePointsOfTheRunsNotTakenInOrder) {
  std::mt19937 Random(11);
  std::vector<std::pair<double, double>> Walk{{0, 0}};
  TPath Compact(nullptr);
  Compact.AppendPoint(stMoveTo, 0, 0);
  for (int I = 1; I < 3000; ++I) {
    const int Step = static_cast<int>(Random() % 4);
    Walk.emplace_back(Walk.back().first + (Step == 0) - (Step == 1),
                      Walk.back().second + 4 * (Step == 2) - 3 * (Step == 3));
    Compact.AppendLine(Walk.back().first, Walk.back().second);
  }
  ASSERT_TRUE(Compact.IsCompact());
  TPath Chain(nullptr);
  Chain.Assign(Compact);
  Chain.ConvertToChain();
  constexpr std::int64_t Run = TPath::RenderChunkSize;
  struct TCase {
    std::int64_t First;
    std::int64_t Last;
  };
  for (const TCase Case : {TCase{0, 0}, TCase{0, 2999}, TCase{255, 256}, TCase{300, 1000},
                           TCase{2990, 5000}, TCase{10, 5}, TCase{-3, 2}}) {
    SCOPED_TRACE(std::to_string(Case.First) + ".." + std::to_string(Case.Last));
    const std::int64_t First = std::max<std::int64_t>(Case.First, 0);
    const std::int64_t Last = std::min<std::int64_t>(Case.Last, 2999);
    // The chain reads every point: nothing is offered whole.
    TRead All;
    Chain.ReadPointsOrRuns(
        Case.First, Case.Last, [](const TPath::TRunBox&) { return true; },
        [&](double AX, double AY) { All.Points.emplace_back(AX, AY); });
    std::vector<std::pair<double, double>> Expected;
    std::vector<std::pair<double, double>> NotTaken;
    for (std::int64_t I = First; I <= Last; ++I) {
      Expected.push_back(Walk[static_cast<std::size_t>(I)]);
      if ((I / Run - First / Run) % 2 == 1) {
        NotTaken.push_back(Walk[static_cast<std::size_t>(I)]);
      }
    }
    EXPECT_EQ(All.Points, Expected);
    const TRead Read = ReadTakingEveryOtherRun(Compact, Case.First, Case.Last);
    EXPECT_EQ(Read.Points, NotTaken);
    // Each box taken holds every point of its run, and ends where the run ends.
    for (std::size_t Box = 0; Box < Read.Taken.size(); ++Box) {
      const std::int64_t RunNumber = First / Run + 2 * static_cast<std::int64_t>(Box);
      EXPECT_EQ(
          Read.Ends[Box],
          Walk[static_cast<std::size_t>(std::min<std::int64_t>((RunNumber + 1) * Run, 3000) - 1)]);
      for (std::int64_t I = RunNumber * Run;
           I < std::min<std::int64_t>((RunNumber + 1) * Run, 3000); ++I) {
        const auto [X, Y] = Walk[static_cast<std::size_t>(I)];
        const auto& [MinX, MaxX, MinY, MaxY] = Read.Taken[Box];
        EXPECT_TRUE(X >= MinX && X <= MaxX && Y >= MinY && Y <= MaxY) << I;
      }
    }
  }
}
