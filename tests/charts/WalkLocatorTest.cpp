#include "charts/WalkLocator.h"
#include "charts/ChartOverlay.h"
#include "charts/LetterMarks.h"

#include "charts/ChartAssembly.h"
#include "intake/Nucleotides.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// A chart of the frames of AWhole with AShown and a Position, and its strings.
struct TFramesChart {
  TSequenceStrings Strings;
  TWalkChart Chart;
};

TFramesChart FramesChart(const std::string& AWhole, std::array<bool, 3> AShown,
                         std::int32_t APosition = 1) {
  TSequenceStrings Strings = SequenceStringsOf(AWhole);
  TChartSettings Settings;
  Settings.FramesShown = AShown;
  Settings.Position = APosition;
  const std::array<std::string_view, 3> Frames{Strings.Frames[0], Strings.Frames[1],
                                               Strings.Frames[2]};
  TWalkChart Chart = DrawMetaRalvane(Frames, Settings, 1, 1, TPicRect{});
  return TFramesChart{std::move(Strings), std::move(Chart)};
}

// Letters and points map both ways on every walk, at any Position; the point of a letter is
// where the walk stands after it, checked by walking the letters by hand.
TEST(WalkLocator, LettersAndPointsMapBothWays) {
  std::mt19937 Random(7);
  std::string Whole;
  for (int I = 0; I < 200; ++I) {
    Whole += "ACGT"[Random() % 4];
  }
  for (const std::int32_t Position : {1, 5}) {
    const TFramesChart Made = FramesChart(Whole, {true, false, true}, Position);
    const TWalkLocator Locator(Made.Chart);
    ASSERT_EQ(Locator.Count(), 2u);
    EXPECT_EQ(Locator.WalkNamed("3"), 1u);
    EXPECT_EQ(Locator.WalkNamed("2"), 2u) << "not walked";
    for (const std::size_t Walk : {std::size_t{0}, std::size_t{1}}) {
      const std::string& Frame =
          Made.Strings.Frames[static_cast<std::size_t>(Locator.Walk(Walk).Identity.Frame - 1)];
      const auto Count = static_cast<std::int64_t>(Locator.WalkedCount(Walk));
      ASSERT_EQ(Count, static_cast<std::int64_t>(Frame.size()) - (Position - 1));
      std::vector<std::int64_t> Points;
      for (std::int64_t Point = 0; Point <= Count; ++Point) {
        const std::uint64_t Letter = Locator.LetterOfPoint(Walk, Point);
        ASSERT_EQ(Locator.PointOfLetter(Walk, Letter), Point);
        if (Point > 0) {
          // The letter is the frame's (Position + Point - 1)-th, as its number says.
          EXPECT_EQ(Whole[Letter - 1], Frame[static_cast<std::size_t>(Position + Point - 2)]);
        }
        Points.push_back(Point);
      }
      const std::vector<TPagePoint> At = Locator.PointsAt(Walk, Points);
      double X = 0, Y = 0;
      for (std::int64_t Point = 1; Point <= Count; ++Point) {
        const char Letter = Frame[static_cast<std::size_t>(Position + Point - 2)];
        X += Letter == 'A' ? -1 : Letter == 'T' ? 2 : 0;
        Y += Letter == 'C' ? 4 : Letter == 'G' ? -3 : 0;
        ASSERT_EQ(At[static_cast<std::size_t>(Point)], (TPagePoint{X, Y})) << Point;
      }
    }
  }
}

TEST(WalkLocator, NearestNamesTheWalkPointAndItsLetter) {
  // Frames of "TGACAT": 1 is T, C; 2 is G, A; 3 is A, T.
  const TFramesChart Made = FramesChart("TGACAT", {true, true, true});
  const TWalkLocator Locator(Made.Chart);
  const std::optional<TWalkHit> Hit = Locator.Nearest(2.1, 4.2, 0.5);
  ASSERT_TRUE(Hit);
  EXPECT_EQ(Hit->Walk, 0u);
  EXPECT_EQ(Hit->Point, 2);
  EXPECT_EQ(Hit->Letter, 4u);
  EXPECT_EQ(Hit->At, (TPagePoint{2, 4}));
  EXPECT_FALSE(Locator.Nearest(50, 50, 1));

  const TWalkedStrings Walked = Locator.WalkedStrings(Made.Strings);
  EXPECT_EQ(Walked.Strings[1], "GA");
  EXPECT_EQ(Walked.Settings.FramesShown, (std::array{true, true, true}));
}

// The extremes are ringed where their walk first reaches them and labelled with positions; the
// crosses of joined records sit before each record's first letter on every walk.
TEST(ChartOverlay, ExtremeRingsAndJoinCrosses) {
  // Whole walk of "CCNNGG": C C G G at positions 1, 2, 5, 6.
  TLetterPositions Positions;
  Positions.AddLine("CCNNGG");
  TSequenceStrings Strings = SequenceStringsOf("CCGG", Positions);
  const TWalkChart Chart = DrawMetaSelvane(Strings.WholeSequence, TChartSettings{}, 1, 1, {});
  const TWalkLocator Locator(Chart);
  const std::vector<TOverlayMark> Rings =
      ExtremeMarks(Locator, SelvaneExtremes(Strings.WholeSequence, TChartSettings{}), Positions);
  ASSERT_EQ(Rings.size(), 4u);
  // min x, max x (never left 0), min y (0, at the start), max y 8 after the second C.
  EXPECT_EQ(Rings[3], (TOverlayMark{{0, 8}, "2", osRing, ExtremeMarkColour}));
  EXPECT_EQ(Rings[0].Label, "0");
  // A record beginning at position 5 (the first G, letter 3) begins at point 2; one beginning
  // after the last walked letter (a record of N alone) at the walk's end.
  const std::vector<TOverlayMark> Crosses = JoinMarks(Locator, {5, 99}, Positions);
  ASSERT_EQ(Crosses.size(), 2u);
  EXPECT_EQ(Crosses[0], (TOverlayMark{{0, 8}, "", osCross, JoinMarkColour}));
  EXPECT_EQ(Crosses[1].At, (TPagePoint{0, 2}));
}

// A letter is marked where the walk stands after it; an N after the walked letter before it.
TEST(ChartOverlay, LetterMarksOnTheWalk) {
  TLetterPositions Positions;
  Positions.AddLine("CCNNGG");
  TSequenceStrings Strings = SequenceStringsOf("CCGG", Positions);
  const TWalkChart Chart = DrawMetaSelvane(Strings.WholeSequence, TChartSettings{}, 1, 1, {});
  const TWalkLocator Locator(Chart);
  const auto At = [&](std::uint64_t APosition) {
    const std::vector<TOverlayMark> Marks =
        LetterMarks(Locator, APosition, Positions, "m", MarkedLetterColour);
    return Marks.empty() ? std::optional<TPagePoint>() : Marks.front().At;
  };
  EXPECT_EQ(LetterMarks(Locator, 5, Positions, "5", MarkedLetterColour),
            (std::vector<TOverlayMark>{{{0, 5}, "5", osRing, MarkedLetterColour}}));
  EXPECT_EQ(At(1), (TPagePoint{0, 4}));
  EXPECT_EQ(At(3), (TPagePoint{0, 8}));
  EXPECT_EQ(At(6), (TPagePoint{0, 2}));
  EXPECT_FALSE(At(0));
  EXPECT_FALSE(At(7));
  // Each frame's walk marks its own letter at or before the one asked about: frames C G, C A,
  // G T. Before a frame's first letter, that frame has none.
  const TFramesChart Frames = FramesChart("CCGGAT", {true, true, true});
  const TWalkLocator FrameLocator(Frames.Chart);
  const auto FramePoints = [&](std::uint64_t APosition) {
    std::vector<TPagePoint> Points;
    for (const TOverlayMark& Mark :
         LetterMarks(FrameLocator, APosition, Frames.Strings.Positions, {}, MarkedLetterColour)) {
      Points.push_back(Mark.At);
    }
    return Points;
  };
  EXPECT_EQ(FramePoints(4), (std::vector<TPagePoint>{{0, 1}, {0, 4}, {0, -3}}));
  EXPECT_EQ(FramePoints(1), (std::vector<TPagePoint>{{0, 4}}));
}

TEST(ChartOverlay, GroupedNumbers) {
  EXPECT_EQ(GroupedNumber(0), "0");
  EXPECT_EQ(GroupedNumber(999), "999");
  EXPECT_EQ(GroupedNumber(3923620), "3,923,620");
  EXPECT_EQ(GroupedNumber(-1000), "-1,000");
}

} // namespace
