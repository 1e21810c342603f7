// Reading a part of a path through its render index: the points of the runs not taken, in order,
// the same for compact points and for a chain, and each run offered with a box holding all its
// points, and passing over the points the reader needs no more of.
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
      [&](double AX, double AY) {
        Read.Points.emplace_back(AX, AY);
        return TPath::TPointBox{};
      });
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
        [&](double AX, double AY) {
          All.Points.emplace_back(AX, AY);
          return TPath::TPointBox{};
        });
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

// Compact points pass over the points after one given while they stay in the box the reader
// answers with, never past the end of a run or of the range; a chain gives every point.
TEST(ReadPointsOrRuns, PassesOverThePointsInTheBoxTheReaderAnswers) {
  std::mt19937 Random(5);
  std::vector<std::pair<std::int64_t, std::int64_t>> Walk{{0, 0}};
  TPath Compact(nullptr);
  Compact.AppendPoint(stMoveTo, 0, 0);
  for (int I = 1; I < 2000; ++I) {
    const int Step = static_cast<int>(Random() % 4);
    Walk.emplace_back(Walk.back().first + (Step == 0) - (Step == 1),
                      Walk.back().second + (Step == 2) - (Step == 3));
    Compact.AppendLine(static_cast<double>(Walk.back().first),
                       static_cast<double>(Walk.back().second));
  }
  ASSERT_TRUE(Compact.IsCompact());
  TPath Chain(nullptr);
  Chain.Assign(Compact);
  Chain.ConvertToChain();
  // The box of the points within 3 steps across and 2 up or down of a point.
  const auto BoxAbout = [](std::int64_t AX, std::int64_t AY) {
    return TPath::TPointBox{AX - 3, AX + 3, AY - 2, AY + 2};
  };
  const auto Read = [&](const TPath& APath, std::int64_t AFirst, std::int64_t ALast) {
    std::vector<std::pair<std::int64_t, std::int64_t>> Points;
    APath.ReadPointsOrRuns(
        AFirst, ALast, [](const TPath::TRunBox&) { return false; },
        [&](double AX, double AY) {
          Points.emplace_back(static_cast<std::int64_t>(AX), static_cast<std::int64_t>(AY));
          return BoxAbout(Points.back().first, Points.back().second);
        });
    return Points;
  };
  constexpr std::int64_t Run = TPath::RenderChunkSize;
  for (const auto& [First, Last] :
       {std::pair<std::int64_t, std::int64_t>{0, 1999}, {5, 300}, {255, 257}, {1000, 1000}}) {
    SCOPED_TRACE(std::to_string(First) + ".." + std::to_string(Last));
    std::vector<std::pair<std::int64_t, std::int64_t>> Expected;
    for (std::int64_t I = First; I <= Last;) {
      const auto [X, Y] = Walk[static_cast<std::size_t>(I)];
      Expected.emplace_back(X, Y);
      const TPath::TPointBox Box = BoxAbout(X, Y);
      const std::int64_t Stop = std::min((I / Run + 1) * Run, Last + 1);
      for (++I; I < Stop; ++I) {
        const auto [NextX, NextY] = Walk[static_cast<std::size_t>(I)];
        if (NextX < Box.LowX || NextX > Box.HighX || NextY < Box.LowY || NextY > Box.HighY) {
          break;
        }
      }
    }
    EXPECT_EQ(Read(Compact, First, Last), Expected);
    if (Last - First > 100) {
      EXPECT_LT(Expected.size(),
                static_cast<std::size_t>(Last - First + 1) / 2); // many passed over
    }
    EXPECT_EQ(Read(Chain, First, Last).size(), static_cast<std::size_t>(Last - First + 1));
  }
}
