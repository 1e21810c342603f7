#include "charts/BranchDraw.h"

#include "../vector/RecordingSurface.h"
#include "TracedPath.h"
#include "tests/support/WalkCases.h"
#include "vector/SVGVectorialWriter.h"
#include "vector/VectorialDocument.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>

namespace {

using TPoints = std::vector<std::pair<double, double>>;

// One walk on a fresh page; returns the page's only path.
TTracedPath TraceOne(std::string_view ASt, const TChartSettings& ASettings, TPicRect& APicRect,
                     TBranchResult* AResult = nullptr, std::int64_t AX0 = 0, std::int64_t AY0 = 0,
                     std::int32_t AXScale = 1, std::int32_t AYScale = 1) {
  TvVectorialDocument Document;
  TvVectorialPage& Page = *Document.AddPage();
  const TBranchResult Result =
      BranchDraw(ASt, ASettings, AX0, AY0, AXScale, AYScale, 3, Page, APicRect);
  if (AResult != nullptr) {
    *AResult = Result;
  }
  const std::vector<TTracedPath> Paths = ReadPaths(Page);
  EXPECT_EQ(Paths.size(), 1u);
  return Paths.empty() ? TTracedPath{} : Paths.front();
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
  const TWindowCase& C = GetParam();
  TPicRect PicRect;
  TBranchResult Result;
  const TTracedPath Path = TraceOne(C.St, WalkSettings(C.Position, C.Length), PicRect, &Result);
  EXPECT_EQ(Result.Walked.Letters(C.St), C.Walked);
  EXPECT_EQ(Result.Walked.Offset, C.Offset);
  EXPECT_LE(Result.Walked.Offset + Result.Walked.Count, C.St.size());
  EXPECT_EQ(Path.Points.size(), C.Walked.size() + 1);
  EXPECT_EQ(Path.PenWidth, 3);
  EXPECT_EQ(Path.Points.front(), std::make_pair(0.0, 0.0));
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
  const std::map<char, std::pair<int, int>> Natural{
      {'A', {-1, 0}}, {'T', {2, 0}}, {'U', {2, 0}}, {'C', {0, 4}}, {'G', {0, -3}}};
  const std::map<char, std::pair<int, int>> Equal{
      {'A', {-1, 0}}, {'T', {1, 0}}, {'U', {1, 0}}, {'C', {0, 1}}, {'G', {0, -1}}};
  for (const TMagnitude Magnitude : {mgNatural, mgEqual}) {
    const auto& Steps = Magnitude == mgNatural ? Natural : Equal;
    for (int Value = 0; Value < 256; ++Value) {
      const std::string St(1, static_cast<char>(Value));
      const char Upper = Value >= 'a' && Value <= 'z' ? static_cast<char>(Value - 32) : St[0];
      const auto Found = Steps.find(Upper);
      const std::pair<int, int> Unit = Found == Steps.end() ? std::pair{0, 0} : Found->second;
      TPicRect PicRect;
      TBranchResult Result;
      const TTracedPath Path =
          TraceOne(St, WalkSettings(1, 0, Magnitude), PicRect, &Result, 0, 0, 3, 5);
      SCOPED_TRACE("byte " + std::to_string(Value) +
                   (Magnitude == mgNatural ? " natural" : " equal"));
      EXPECT_EQ(Path.Points, (TPoints{{0, 0}, {3 * Unit.first, 5 * Unit.second}}));
      EXPECT_EQ(Result.Walked.Letters(St), St);
    }
  }
}

TEST(BranchDrawTest, WorkedExampleAndBounds) {
  TPicRect PicRect;
  TBranchResult Result;
  const TTracedPath Path = TraceOne("ACGTACGT", WalkSettings(3, 2), PicRect, &Result);
  EXPECT_EQ(Path.Points, (TPoints{{0, 0}, {0, -3}, {2, -3}, {1, -3}}));
  EXPECT_EQ(PicRect, (TPicRect{0, 2, -3, 0}));
  EXPECT_EQ(Result.PicRectAfter, PicRect);
}

// With Equal magnitudes ACGT returns to its start; with Natural it ends at (1, 1) times the
// scales. Lower case walks alike, and an unknown byte repeats the vertex.
TEST(BranchDrawTest, MagnitudesCaseAndRepeatedVertices) {
  TPicRect PicRect;
  EXPECT_EQ(TraceOne("ACGT", WalkSettings(1, 0, mgEqual), PicRect, nullptr, 0, 0, 2, 7).Points,
            (TPoints{{0, 0}, {-2, 0}, {-2, 7}, {-2, 0}, {0, 0}}));
  EXPECT_EQ(TraceOne("aNcgt", WalkSettings(1, 0), PicRect, nullptr, 0, 0, 2, 7).Points,
            (TPoints{{0, 0}, {-2, 0}, {-2, 0}, {-2, 28}, {-2, 7}, {2, 7}}));
}

// The start point is given to the page but not folded into the bounds; every later vertex is.
TEST(BranchDrawTest, StartPointIsNotFoldedIntoTheBounds) {
  TPicRect PicRect;
  TBranchResult Result;
  const TTracedPath Path = TraceOne("A", WalkSettings(1, 0), PicRect, &Result, 50, 60);
  EXPECT_EQ(Path.Points, (TPoints{{50, 60}, {49, 60}}));
  EXPECT_EQ(PicRect, (TPicRect{0, 49, 0, 60}));

  TPicRect Untouched{-1, 1, -1, 1};
  EXPECT_EQ(TraceOne("", WalkSettings(1, 0), Untouched, &Result, 50, 60).Points,
            (TPoints{{50, 60}}));
  EXPECT_EQ(Untouched, (TPicRect{-1, 1, -1, 1}));
}

// The bounds only grow: a short walk after a long one leaves them as they were, and a walk
// that leaves them on one side only moves that side.
TEST(BranchDrawTest, BoundsOnlyGrow) {
  TPicRect PicRect{-100, 100, -100, 100};
  TraceOne("ACGT", WalkSettings(1, 0), PicRect);
  EXPECT_EQ(PicRect, (TPicRect{-100, 100, -100, 100}));
  TraceOne(std::string(30, 'C'), WalkSettings(1, 0), PicRect);
  EXPECT_EQ(PicRect, (TPicRect{-100, 100, -100, 120}));
}

// The path goes last on the page, after what is there.
TEST(BranchDrawTest, AppendsOnePathLast) {
  TvVectorialDocument Document;
  TvVectorialPage& Page = *Document.AddPage();
  Page.StartPath(9, 9);
  Page.AddLineToPath(8, 8);
  Page.EndPath(false);
  TPicRect PicRect;
  BranchDraw("GC", WalkSettings(1, 0), 0, 0, 1, 1, 2, Page, PicRect);
  const std::vector<TTracedPath> Paths = ReadPaths(Page);
  ASSERT_EQ(Paths.size(), 2u);
  EXPECT_EQ(Paths[0], (TTracedPath{{{9, 9}, {8, 8}}, 1}));
  EXPECT_EQ(Paths[1], (TTracedPath{{{0, 0}, {0, -3}, {0, 1}}, 2}));
}

// A walk longer than the batches BranchDraw hands to the page, crossing many runs of the render
// index, at the largest scale: the page keeps it compactly, and it writes and draws exactly as
// the path of one AddLineToPath per vertex does.
TEST(BranchDrawTest, LongWalkIsWhatOneLinePerLetterBuilds) {
  std::string St;
  std::uint32_t State = 99;
  for (int I = 0; I < 5000; ++I) {
    State = State * 1664525u + 1013904223u;
    St += "ACGTUacgtuN"[(State >> 16) % 11];
  }
  TvVectorialDocument Document;
  TvVectorialPage& Page = *Document.AddPage();
  TPicRect PicRect;
  BranchDraw(St, WalkSettings(1, 0), 0, 0, 100, 100, 2, Page, PicRect);

  TvVectorialDocument ByHand;
  TvVectorialPage& HandPage = *ByHand.AddPage();
  HandPage.StartPath(0, 0);
  HandPage.SetPenWidth(2);
  double X = 0;
  double Y = 0;
  const std::map<char, std::pair<double, double>> Natural{
      {'A', {-100, 0}}, {'T', {200, 0}}, {'U', {200, 0}}, {'C', {0, 400}}, {'G', {0, -300}}};
  for (const char Letter : St) {
    const auto Found = Natural.find(static_cast<char>(std::toupper(Letter)));
    if (Found != Natural.end()) {
      X += Found->second.first;
      Y += Found->second.second;
    }
    HandPage.AddLineToPath(X, Y);
  }
  HandPage.EndPath();

  EXPECT_TRUE(dynamic_cast<const TPath&>(*Page.GetEntity(0)).IsCompact());
  EXPECT_EQ(ReadPaths(Page), ReadPaths(HandPage));
  const auto Text = [](const TvVectorialDocument& ADocument) {
    std::ostringstream Out;
    TvSVGVectorialWriter().WriteToStream(Out, ADocument);
    return Out.str();
  };
  EXPECT_EQ(Text(Document), Text(ByHand));
  const auto Calls = [](const TvVectorialPage& APage) {
    TRecordingSurface Surface;
    Surface.VisibleArea = TvSurfaceArea{0, 0, 470, 400};
    DrawVectorialToCanvas(&APage, Surface, 0, 400, 1.0, -1.0);
    return Surface.Calls;
  };
  EXPECT_EQ(Calls(Page), Calls(HandPage));
}

// TraceBounds widens exactly as BranchDraw does, for both magnitudes and a clipped window.
TEST(BranchDrawTest, TraceBoundsMatchesBranchDraw) {
  const std::string St = "GGGGTTaacccNNgtuAAAAAAAAAAAccggggggggggggtttttt";
  for (const TChartSettings& Settings : {WalkSettings(1, 0), WalkSettings(1, 0, mgEqual),
                                         WalkSettings(5, 20), WalkSettings(17, 4, mgEqual)}) {
    TPicRect Drawn{-2, 3, -4, 5};
    TPicRect Traced = Drawn;
    TraceOne(St, Settings, Drawn, nullptr, 0, 0, 3, 4);
    TraceBounds(St, Settings, 0, 0, 3, 4, Traced);
    EXPECT_EQ(Traced, Drawn);
  }
}

// Coordinates are 64-bit: a walk far past the 32-bit range keeps exact bounds.
TEST(BranchDrawTest, BoundsBeyondThirtyTwoBits) {
  const std::string St(6'000'000, 'C');
  TPicRect PicRect;
  TraceBounds(St, WalkSettings(1, 0), 0, 0, 100, 100, PicRect);
  EXPECT_EQ(PicRect.YMax, std::int64_t{6'000'000} * 400);
  TraceBounds("A", WalkSettings(1, 0), -3'000'000'000LL, 0, 100, 100, PicRect);
  EXPECT_EQ(PicRect.XMin, -3'000'000'100LL);
}

} // namespace
