#include "charts/BranchDraw.h"

#include "TracedPath.h"
#include "vector/VectorialDocument.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using TPoints = std::vector<std::pair<double, double>>;

TChartSettings Settings(std::int32_t APosition, std::int32_t ALength,
                        TMagnitude AMagnitude = mgNatural) {
  TChartSettings settings;
  settings.Position = APosition;
  settings.Length = ALength;
  settings.Magnitude = AMagnitude;
  return settings;
}

// One walk on a fresh page; returns the page's only path.
TTracedPath TraceOne(std::string_view ASt, const TChartSettings& ASettings, TPicRect& APicRect,
                     TBranchResult* AResult = nullptr, std::int64_t AX0 = 0, std::int64_t AY0 = 0,
                     std::int32_t AXScale = 1, std::int32_t AYScale = 1) {
  TvVectorialDocument document;
  TvVectorialPage& page = *document.AddPage();
  const TBranchResult result =
      BranchDraw(ASt, ASettings, AX0, AY0, AXScale, AYScale, 3, page, APicRect);
  if (AResult != nullptr) {
    *AResult = result;
  }
  const std::vector<TTracedPath> paths = ReadPaths(page);
  EXPECT_EQ(paths.size(), 1u);
  return paths.empty() ? TTracedPath{} : paths.front();
}

struct TWindowCase {
  const char* Name;
  std::string St;
  std::int32_t Position;
  std::int32_t Length;
  std::string Walked;
  std::size_t Offset;
};

void PrintTo(const TWindowCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class WalkWindowTest : public testing::TestWithParam<TWindowCase> {};

// The window, the label text and the number of vertices agree for every case: one vertex per
// walked letter after the start point.
TEST_P(WalkWindowTest, WalksTheLettersOfTheWindow) {
  const TWindowCase& c = GetParam();
  TPicRect picRect;
  TBranchResult result;
  const TTracedPath path = TraceOne(c.St, Settings(c.Position, c.Length), picRect, &result);
  EXPECT_EQ(result.Walked.Letters(c.St), c.Walked);
  EXPECT_EQ(result.Walked.Offset, c.Offset);
  EXPECT_LE(result.Walked.Offset + result.Walked.Count, c.St.size());
  EXPECT_EQ(path.Points.size(), c.Walked.size() + 1);
  EXPECT_EQ(path.PenWidth, 3);
  EXPECT_EQ(path.Points.front(), std::make_pair(0.0, 0.0));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WalkWindowTest,
    testing::Values(TWindowCase{"LengthZeroRunsToTheEnd", "ACGTACGT", 3, 0, "GTACGT", 2},
                    TWindowCase{"LengthOneWalksTwoLetters", "ACGTACGT", 3, 1, "GT", 2},
                    TWindowCase{"LengthTwoWalksThree", "ACGTACGT", 3, 2, "GTA", 2},
                    TWindowCase{"LengthReachingTheLastLetter", "ACGTACGT", 3, 5, "GTACGT", 2},
                    TWindowCase{"LengthPastTheEndIsCut", "ACGTACGT", 3, 10000, "GTACGT", 2},
                    TWindowCase{"PositionAtTheLastLetter", "ACGTACGT", 8, 0, "T", 7},
                    TWindowCase{"PositionAtTheLastLetterWithLength", "ACGTACGT", 8, 3, "T", 7},
                    TWindowCase{"PositionJustBeyondTheEnd", "ACGTACGT", 9, 0, "", 8},
                    TWindowCase{"PositionFarBeyondTheEnd", "ACGT", 32000, 10000, "", 4},
                    TWindowCase{"EmptyString", "", 1, 0, "", 0},
                    TWindowCase{"PositionBelowOneCountsAsOne", "ACGT", 0, 1, "AC", 0},
                    TWindowCase{"NegativeLengthIsEmpty", "ACGT", 2, -1, "", 1}),
    [](const testing::TestParamInfo<TWindowCase>& AInfo) { return AInfo.param.Name; });

// Each of the 256 byte values walked alone, both magnitudes, with distinct scales for X and Y:
// only the ten letters move, case does not matter, and the label shows the byte unchanged.
TEST(BranchDrawTest, StepOfEveryByteValue) {
  const std::map<char, std::pair<int, int>> natural{
      {'A', {-1, 0}}, {'T', {2, 0}}, {'U', {2, 0}}, {'C', {0, 4}}, {'G', {0, -3}}};
  const std::map<char, std::pair<int, int>> equal{
      {'A', {-1, 0}}, {'T', {1, 0}}, {'U', {1, 0}}, {'C', {0, 1}}, {'G', {0, -1}}};
  for (const TMagnitude magnitude : {mgNatural, mgEqual}) {
    const auto& steps = magnitude == mgNatural ? natural : equal;
    for (int value = 0; value < 256; ++value) {
      const std::string st(1, static_cast<char>(value));
      const char upper = value >= 'a' && value <= 'z' ? static_cast<char>(value - 32) : st[0];
      const auto found = steps.find(upper);
      const std::pair<int, int> unit = found == steps.end() ? std::pair{0, 0} : found->second;
      TPicRect picRect;
      TBranchResult result;
      const TTracedPath path =
          TraceOne(st, Settings(1, 0, magnitude), picRect, &result, 0, 0, 3, 5);
      SCOPED_TRACE("byte " + std::to_string(value) +
                   (magnitude == mgNatural ? " natural" : " equal"));
      EXPECT_EQ(path.Points, (TPoints{{0, 0}, {3 * unit.first, 5 * unit.second}}));
      EXPECT_EQ(result.Walked.Letters(st), st);
    }
  }
}

TEST(BranchDrawTest, WorkedExampleAndBounds) {
  TPicRect picRect;
  TBranchResult result;
  const TTracedPath path = TraceOne("ACGTACGT", Settings(3, 2), picRect, &result);
  EXPECT_EQ(path.Points, (TPoints{{0, 0}, {0, -3}, {2, -3}, {1, -3}}));
  EXPECT_EQ(picRect, (TPicRect{0, 2, -3, 0}));
  EXPECT_EQ(result.PicRectAfter, picRect);
}

// With Equal magnitudes ACGT returns to its start; with Natural it ends at (1, 1) times the
// scales. Lower case walks alike, and an unknown byte repeats the vertex.
TEST(BranchDrawTest, MagnitudesCaseAndRepeatedVertices) {
  TPicRect picRect;
  EXPECT_EQ(TraceOne("ACGT", Settings(1, 0, mgEqual), picRect, nullptr, 0, 0, 2, 7).Points,
            (TPoints{{0, 0}, {-2, 0}, {-2, 7}, {-2, 0}, {0, 0}}));
  EXPECT_EQ(TraceOne("aNcgt", Settings(1, 0), picRect, nullptr, 0, 0, 2, 7).Points,
            (TPoints{{0, 0}, {-2, 0}, {-2, 0}, {-2, 28}, {-2, 7}, {2, 7}}));
}

// The start point is given to the page but not folded into the bounds; every later vertex is.
TEST(BranchDrawTest, StartPointIsNotFoldedIntoTheBounds) {
  TPicRect picRect;
  TBranchResult result;
  const TTracedPath path = TraceOne("A", Settings(1, 0), picRect, &result, 50, 60);
  EXPECT_EQ(path.Points, (TPoints{{50, 60}, {49, 60}}));
  EXPECT_EQ(picRect, (TPicRect{0, 49, 0, 60}));

  TPicRect untouched{-1, 1, -1, 1};
  EXPECT_EQ(TraceOne("", Settings(1, 0), untouched, &result, 50, 60).Points, (TPoints{{50, 60}}));
  EXPECT_EQ(untouched, (TPicRect{-1, 1, -1, 1}));
}

// The bounds only grow: a short walk after a long one leaves them as they were, and a walk
// that leaves them on one side only moves that side.
TEST(BranchDrawTest, BoundsOnlyGrow) {
  TPicRect picRect{-100, 100, -100, 100};
  TraceOne("ACGT", Settings(1, 0), picRect);
  EXPECT_EQ(picRect, (TPicRect{-100, 100, -100, 100}));
  TraceOne(std::string(30, 'C'), Settings(1, 0), picRect);
  EXPECT_EQ(picRect, (TPicRect{-100, 100, -100, 120}));
}

// The path goes last on the page, after what is there.
TEST(BranchDrawTest, AppendsOnePathLast) {
  TvVectorialDocument document;
  TvVectorialPage& page = *document.AddPage();
  page.StartPath(9, 9);
  page.AddLineToPath(8, 8);
  page.EndPath(false);
  TPicRect picRect;
  BranchDraw("GC", Settings(1, 0), 0, 0, 1, 1, 2, page, picRect);
  const std::vector<TTracedPath> paths = ReadPaths(page);
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_EQ(paths[0], (TTracedPath{{{9, 9}, {8, 8}}, 1}));
  EXPECT_EQ(paths[1], (TTracedPath{{{0, 0}, {0, -3}, {0, 1}}, 2}));
}

// TraceBounds widens exactly as BranchDraw does, for both magnitudes and a clipped window.
TEST(BranchDrawTest, TraceBoundsMatchesBranchDraw) {
  const std::string st = "GGGGTTaacccNNgtuAAAAAAAAAAAccggggggggggggtttttt";
  for (const TChartSettings& settings :
       {Settings(1, 0), Settings(1, 0, mgEqual), Settings(5, 20), Settings(17, 4, mgEqual)}) {
    TPicRect drawn{-2, 3, -4, 5};
    TPicRect traced = drawn;
    TraceOne(st, settings, drawn, nullptr, 0, 0, 3, 4);
    TraceBounds(st, settings, 0, 0, 3, 4, traced);
    EXPECT_EQ(traced, drawn);
  }
}

// Coordinates are 64-bit: a walk far past the 32-bit range keeps exact bounds.
TEST(BranchDrawTest, BoundsBeyondThirtyTwoBits) {
  const std::string st(6'000'000, 'C');
  TPicRect picRect;
  TraceBounds(st, Settings(1, 0), 0, 0, 100, 100, picRect);
  EXPECT_EQ(picRect.YMax, std::int64_t{6'000'000} * 400);
  TraceBounds("A", Settings(1, 0), -3'000'000'000LL, 0, 100, 100, picRect);
  EXPECT_EQ(picRect.XMin, -3'000'000'100LL);
}

} // namespace
