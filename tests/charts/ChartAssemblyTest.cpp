#include "charts/ChartAssembly.h"

#include "TracedPath.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using TPoints = std::vector<std::pair<double, double>>;

TTracedPath Segment(double AX, double AY) {
  return TTracedPath{{{0, 0}, {AX, AY}}, 1};
}

const TvVectorialPage& OnlyPage(const TvVectorialDocument& ADocument) {
  EXPECT_EQ(ADocument.GetPageCount(), 1);
  EXPECT_EQ(ADocument.GetCurrentPageAsVectorial(), ADocument.GetPageAsVectorial(0));
  return *ADocument.GetPageAsVectorial(0);
}

// A FASTA file holding only ACGT, opened right after start-up with the start-up settings
// (scale 4, Position 1, Length 0, Natural, all frames): the three-frame chart is built, then the
// whole-sequence chart, sharing the bounds.
TEST(ChartAssemblyTest, WorkedExampleOfBothCharts) {
  const std::string Whole = "ACGT";
  const std::array<std::string_view, 3> Frames{"AT", "C", "G"};
  const TChartSettings Settings;
  TPicRect PicRect;

  const TWalkChart Ralvane = DrawMetaRalvane(Frames, Settings, 4, 4, PicRect);
  PicRect = Ralvane.AxesSpan();
  EXPECT_EQ(ReadPaths(OnlyPage(Ralvane.Document())),
            (std::vector<TTracedPath>{{{{0, 0}, {-4, 0}, {4, 0}}, 1},
                                      {{{0, 0}, {0, 16}}, 2},
                                      {{{0, 0}, {0, -12}}, 3},
                                      Segment(4, 0),
                                      Segment(0, 16),
                                      Segment(-4, 0),
                                      Segment(0, -12),
                                      Segment(4, 4)}));
  for (std::size_t K = 0; K < 3; ++K) {
    const TChartWalk* Walk = Ralvane.WalkOfFrame(static_cast<int>(K) + 1);
    ASSERT_NE(Walk, nullptr);
    EXPECT_EQ(Walk->Traced.Walked.Letters(Frames[K]), Frames[K]);
    EXPECT_EQ(Walk->Identity.Name, std::to_string(K + 1));
    EXPECT_EQ(Walk->Entity, static_cast<std::int32_t>(K));
    EXPECT_EQ(Walk->Colour, FrameColours[K]);
  }

  const TWalkChart Selvane = DrawMetaSelvane(Whole, Settings, 4, 4, PicRect);
  PicRect = Selvane.AxesSpan();
  EXPECT_EQ(ReadPaths(OnlyPage(Selvane.Document())),
            (std::vector<TTracedPath>{{{{0, 0}, {-4, 0}, {-4, 16}, {-4, 4}, {4, 4}}, 2},
                                      Segment(4, 0),
                                      Segment(0, 16),
                                      Segment(-4, 0),
                                      Segment(0, -12),
                                      Segment(4, 4)}));
  ASSERT_EQ(Selvane.Walks().size(), 1u);
  EXPECT_EQ(Selvane.Walks()[0].Traced.Walked.Letters(Whole), "ACGT");
  EXPECT_EQ(Selvane.Walks()[0].Identity, (TWalkIdentity{0, "whole", {}}));
  EXPECT_EQ(PicRect, (TPicRect{-4, 4, -12, 16}));
}

struct TLayoutCase {
  const char* Name;
  std::array<bool, 3> Shown;
  TMagnitude Magnitude;
  std::vector<std::int32_t> PenWidths; // of every entity, in page order
};

void PrintTo(const TLayoutCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class RalvaneLayoutTest : public testing::TestWithParam<TLayoutCase> {};

// Which walks go on the page, in which order and width, and whether the diagonal follows.
TEST_P(RalvaneLayoutTest, EntitiesInOrder) {
  const TLayoutCase& C = GetParam();
  TChartSettings Settings;
  Settings.FramesShown = C.Shown;
  Settings.Magnitude = C.Magnitude;
  TPicRect PicRect;
  const TWalkChart Chart = DrawMetaRalvane({"AAT", "CCG", "GTA"}, Settings, 1, 1, PicRect);
  std::vector<std::int32_t> Widths;
  for (const TTracedPath& Path : ReadPaths(OnlyPage(Chart.Document()))) {
    Widths.push_back(Path.PenWidth);
  }
  EXPECT_EQ(Widths, C.PenWidths);
  for (std::size_t K = 0; K < 3; ++K) {
    EXPECT_EQ(Chart.WalkOfFrame(static_cast<int>(K) + 1) != nullptr, C.Shown[K])
        << "frame " << K + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RalvaneLayoutTest,
    testing::Values(
        TLayoutCase{"AllNatural", {true, true, true}, mgNatural, {1, 2, 3, 1, 1, 1, 1, 1}},
        TLayoutCase{"AllEqual", {true, true, true}, mgEqual, {1, 2, 3, 1, 1, 1, 1}},
        TLayoutCase{"FrameTwoHidden", {true, false, true}, mgNatural, {1, 3, 1, 1, 1, 1, 1}},
        TLayoutCase{"OnlyFrameTwo", {false, true, false}, mgEqual, {2, 1, 1, 1, 1}},
        TLayoutCase{"NoneNatural", {false, false, false}, mgNatural, {1, 1, 1, 1, 1}},
        TLayoutCase{"NoneEqual", {false, false, false}, mgEqual, {1, 1, 1, 1}}),
    [](const testing::TestParamInfo<TLayoutCase>& AInfo) { return AInfo.param.Name; });

// The axes reach the bounds of everything traced before, not only of this chart's walks, and
// the diagonal ends at the smaller of XMax and YMax.
TEST(ChartAssemblyTest, AxesSpanEarlierWalks) {
  TPicRect PicRect{-70, 40, -30, 25};
  TChartSettings Settings;
  Settings.FramesShown = {false, false, false};
  const TWalkChart Ralvane = DrawMetaRalvane({"", "", ""}, Settings, 4, 4, PicRect);
  EXPECT_EQ(ReadPaths(OnlyPage(Ralvane.Document())),
            (std::vector<TTracedPath>{Segment(40, 0), Segment(0, 25), Segment(-70, 0),
                                      Segment(0, -30), Segment(25, 25)}));

  // A small whole-sequence walk gets the same long axes.
  const TWalkChart Selvane = DrawMetaSelvane("TTA", Settings, 1, 1, PicRect);
  PicRect = Selvane.AxesSpan();
  const std::vector<TTracedPath> Paths = ReadPaths(OnlyPage(Selvane.Document()));
  ASSERT_EQ(Paths.size(), 6u);
  EXPECT_EQ(Paths[0], (TTracedPath{{{0, 0}, {2, 0}, {4, 0}, {3, 0}}, 2}));
  EXPECT_EQ(Paths[1], Segment(40, 0));
  EXPECT_EQ(Paths[5], Segment(25, 25));
  EXPECT_EQ(PicRect, (TPicRect{-70, 40, -30, 25}));
}

// DrawAxes around a point other than the origin, with equal maxima for the diagonal.
TEST(ChartAssemblyTest, AxesAroundAPoint) {
  TvVectorialDocument Document;
  TvVectorialPage& Page = *Document.AddPage();
  DrawAxes(Page, 2, 3, TPicRect{-5, 9, -6, 9}, mgNatural);
  const auto From = [](double AX, double AY) { return TTracedPath{{{2, 3}, {AX, AY}}, 1}; };
  EXPECT_EQ(ReadPaths(Page), (std::vector<TTracedPath>{From(9, 3), From(2, 9), From(-5, 3),
                                                       From(2, -6), From(11, 12)}));
}

// Each walk reports the bounds as they stood right after it, for the window's scroll ranges.
TEST(ChartAssemblyTest, BoundsAfterEachWalk) {
  TPicRect PicRect;
  TChartSettings Settings;
  Settings.Magnitude = mgEqual;
  const TWalkChart Chart = DrawMetaRalvane({"TT", "CCC", "AAAA"}, Settings, 1, 1, PicRect);
  PicRect = Chart.AxesSpan();
  EXPECT_EQ(Chart.Walks()[0].Traced.PicRectAfter, (TPicRect{0, 2, 0, 0}));
  EXPECT_EQ(Chart.Walks()[1].Traced.PicRectAfter, (TPicRect{0, 2, 0, 3}));
  EXPECT_EQ(Chart.Walks()[2].Traced.PicRectAfter, (TPicRect{-4, 2, 0, 3}));
  EXPECT_EQ(PicRect, (TPicRect{-4, 2, 0, 3}));
}

// A chart built once serves any later start of the bounds: its axes, made to span from a
// start, are those a fresh build from that start draws, and the bounds after each walk are
// those of tracing the walks one after another into that start.
TEST(ChartAssemblyTest, ChartReusedFromAnotherStart) {
  TChartSettings Settings;
  const std::array<std::string_view, 3> Frames{"TTGA", "CCC", "AAAAG"};
  const TPicRect Starts[] = {{}, {-1, 1, -1, 1}, {-70, 40, -30, 25}, {0, 3, -90, 0}};
  for (const TMagnitude Magnitude : {mgNatural, mgEqual}) {
    Settings.Magnitude = Magnitude;
    TWalkChart Kept = DrawMetaRalvane(Frames, Settings, 2, 3, TPicRect{});
    for (const TPicRect& Start : Starts) {
      const TWalkChart Fresh = DrawMetaRalvane(Frames, Settings, 2, 3, Start);
      const TPicRect Before = Kept.AxesSpan();
      const bool Changed = Kept.SpanAxesFrom(Start);
      EXPECT_EQ(Changed, Before != Kept.AxesSpan());
      EXPECT_EQ(Kept.AxesSpan(), Fresh.AxesSpan());
      EXPECT_EQ(ReadPaths(OnlyPage(Kept.Document())), ReadPaths(OnlyPage(Fresh.Document())));
      TPicRect Traced = Start;
      for (std::size_t K = 0; K < Frames.size(); ++K) {
        TraceBounds(Frames[K], Settings, 0, 0, 2, 3, Traced);
        EXPECT_EQ(Kept.BoundsAfterWalk(K, Start), Traced) << "walk " << K;
      }
      EXPECT_FALSE(Kept.SpanAxesFrom(Start)) << "a second call changes nothing";
    }
  }
}

// Position and Length index every frame string and the whole sequence alike.
TEST(ChartAssemblyTest, PositionAndLengthApplyToEveryString) {
  TPicRect PicRect;
  TChartSettings Settings;
  Settings.Position = 2;
  Settings.Length = 1;
  const std::array<std::string_view, 3> Frames{"ACG", "TTA", "G"};
  const TWalkChart Ralvane = DrawMetaRalvane(Frames, Settings, 1, 1, PicRect);
  PicRect = Ralvane.AxesSpan();
  EXPECT_EQ(Ralvane.Walks()[0].Traced.Walked.Letters(Frames[0]), "CG");
  EXPECT_EQ(Ralvane.Walks()[1].Traced.Walked.Letters(Frames[1]), "TA");
  EXPECT_EQ(Ralvane.Walks()[2].Traced.Walked.Letters(Frames[2]), "");
  const TWalkChart Selvane = DrawMetaSelvane("ATCTGAGTG", Settings, 1, 1, PicRect);
  EXPECT_EQ(Selvane.Walks()[0].Traced.Walked.Letters("ATCTGAGTG"), "TC");
}

} // namespace
