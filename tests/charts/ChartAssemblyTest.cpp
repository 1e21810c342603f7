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
  const std::string whole = "ACGT";
  const std::array<std::string_view, 3> frames{"AT", "C", "G"};
  const TChartSettings settings;
  TPicRect picRect;

  const TWalkChart ralvane = DrawMetaRalvane(frames, settings, 4, 4, picRect);
  picRect = ralvane.AxesSpan();
  EXPECT_EQ(ReadPaths(OnlyPage(ralvane.Document())),
            (std::vector<TTracedPath>{{{{0, 0}, {-4, 0}, {4, 0}}, 1},
                                      {{{0, 0}, {0, 16}}, 2},
                                      {{{0, 0}, {0, -12}}, 3},
                                      Segment(4, 0),
                                      Segment(0, 16),
                                      Segment(-4, 0),
                                      Segment(0, -12),
                                      Segment(4, 4)}));
  for (std::size_t k = 0; k < 3; ++k) {
    ASSERT_TRUE(ralvane.Walks()[k].has_value());
    EXPECT_EQ(ralvane.Walks()[k]->Walked.Letters(frames[k]), frames[k]);
  }

  const TWalkChart selvane = DrawMetaSelvane(whole, settings, 4, 4, picRect);
  picRect = selvane.AxesSpan();
  EXPECT_EQ(ReadPaths(OnlyPage(selvane.Document())),
            (std::vector<TTracedPath>{{{{0, 0}, {-4, 0}, {-4, 16}, {-4, 4}, {4, 4}}, 2},
                                      Segment(4, 0),
                                      Segment(0, 16),
                                      Segment(-4, 0),
                                      Segment(0, -12),
                                      Segment(4, 4)}));
  EXPECT_EQ(selvane.Walks()[0]->Walked.Letters(whole), "ACGT");
  EXPECT_EQ(picRect, (TPicRect{-4, 4, -12, 16}));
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
  const TLayoutCase& c = GetParam();
  TChartSettings settings;
  settings.FramesShown = c.Shown;
  settings.Magnitude = c.Magnitude;
  TPicRect picRect;
  const TWalkChart chart = DrawMetaRalvane({"AAT", "CCG", "GTA"}, settings, 1, 1, picRect);
  std::vector<std::int32_t> widths;
  for (const TTracedPath& path : ReadPaths(OnlyPage(chart.Document()))) {
    widths.push_back(path.PenWidth);
  }
  EXPECT_EQ(widths, c.PenWidths);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(chart.Walks()[k].has_value(), c.Shown[k]) << "frame " << k + 1;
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
  TPicRect picRect{-70, 40, -30, 25};
  TChartSettings settings;
  settings.FramesShown = {false, false, false};
  const TWalkChart ralvane = DrawMetaRalvane({"", "", ""}, settings, 4, 4, picRect);
  EXPECT_EQ(ReadPaths(OnlyPage(ralvane.Document())),
            (std::vector<TTracedPath>{Segment(40, 0), Segment(0, 25), Segment(-70, 0),
                                      Segment(0, -30), Segment(25, 25)}));

  // A small whole-sequence walk gets the same long axes.
  const TWalkChart selvane = DrawMetaSelvane("TTA", settings, 1, 1, picRect);
  picRect = selvane.AxesSpan();
  const std::vector<TTracedPath> paths = ReadPaths(OnlyPage(selvane.Document()));
  ASSERT_EQ(paths.size(), 6u);
  EXPECT_EQ(paths[0], (TTracedPath{{{0, 0}, {2, 0}, {4, 0}, {3, 0}}, 2}));
  EXPECT_EQ(paths[1], Segment(40, 0));
  EXPECT_EQ(paths[5], Segment(25, 25));
  EXPECT_EQ(picRect, (TPicRect{-70, 40, -30, 25}));
}

// DrawAxes around a point other than the origin, with equal maxima for the diagonal.
TEST(ChartAssemblyTest, AxesAroundAPoint) {
  TvVectorialDocument document;
  TvVectorialPage& page = *document.AddPage();
  DrawAxes(page, 2, 3, TPicRect{-5, 9, -6, 9}, mgNatural);
  const auto from = [](double AX, double AY) { return TTracedPath{{{2, 3}, {AX, AY}}, 1}; };
  EXPECT_EQ(ReadPaths(page), (std::vector<TTracedPath>{from(9, 3), from(2, 9), from(-5, 3),
                                                       from(2, -6), from(11, 12)}));
}

// Each walk reports the bounds as they stood right after it, for the window's scroll ranges.
TEST(ChartAssemblyTest, BoundsAfterEachWalk) {
  TPicRect picRect;
  TChartSettings settings;
  settings.Magnitude = mgEqual;
  const TWalkChart chart = DrawMetaRalvane({"TT", "CCC", "AAAA"}, settings, 1, 1, picRect);
  picRect = chart.AxesSpan();
  EXPECT_EQ(chart.Walks()[0]->PicRectAfter, (TPicRect{0, 2, 0, 0}));
  EXPECT_EQ(chart.Walks()[1]->PicRectAfter, (TPicRect{0, 2, 0, 3}));
  EXPECT_EQ(chart.Walks()[2]->PicRectAfter, (TPicRect{-4, 2, 0, 3}));
  EXPECT_EQ(picRect, (TPicRect{-4, 2, 0, 3}));
}

// A chart built once serves any later start of the bounds: its axes, made to span from a
// start, are those a fresh build from that start draws, and the bounds after each walk are
// those of tracing the walks one after another into that start.
TEST(ChartAssemblyTest, ChartReusedFromAnotherStart) {
  TChartSettings settings;
  const std::array<std::string_view, 3> frames{"TTGA", "CCC", "AAAAG"};
  const TPicRect starts[] = {{}, {-1, 1, -1, 1}, {-70, 40, -30, 25}, {0, 3, -90, 0}};
  for (const TMagnitude magnitude : {mgNatural, mgEqual}) {
    settings.Magnitude = magnitude;
    TWalkChart kept = DrawMetaRalvane(frames, settings, 2, 3, TPicRect{});
    for (const TPicRect& start : starts) {
      const TWalkChart fresh = DrawMetaRalvane(frames, settings, 2, 3, start);
      const TPicRect before = kept.AxesSpan();
      const bool changed = kept.SpanAxesFrom(start);
      EXPECT_EQ(changed, before != kept.AxesSpan());
      EXPECT_EQ(kept.AxesSpan(), fresh.AxesSpan());
      EXPECT_EQ(ReadPaths(OnlyPage(kept.Document())), ReadPaths(OnlyPage(fresh.Document())));
      TPicRect traced = start;
      for (std::size_t k = 0; k < frames.size(); ++k) {
        TraceBounds(frames[k], settings, 0, 0, 2, 3, traced);
        EXPECT_EQ(kept.BoundsAfterWalk(k, start), traced) << "walk " << k;
      }
      EXPECT_FALSE(kept.SpanAxesFrom(start)) << "a second call changes nothing";
    }
  }
}

// Position and Length index every frame string and the whole sequence alike.
TEST(ChartAssemblyTest, PositionAndLengthApplyToEveryString) {
  TPicRect picRect;
  TChartSettings settings;
  settings.Position = 2;
  settings.Length = 1;
  const std::array<std::string_view, 3> frames{"ACG", "TTA", "G"};
  const TWalkChart ralvane = DrawMetaRalvane(frames, settings, 1, 1, picRect);
  picRect = ralvane.AxesSpan();
  EXPECT_EQ(ralvane.Walks()[0]->Walked.Letters(frames[0]), "CG");
  EXPECT_EQ(ralvane.Walks()[1]->Walked.Letters(frames[1]), "TA");
  EXPECT_EQ(ralvane.Walks()[2]->Walked.Letters(frames[2]), "");
  const TWalkChart selvane = DrawMetaSelvane("ATCTGAGTG", settings, 1, 1, picRect);
  EXPECT_EQ(selvane.Walks()[0]->Walked.Letters("ATCTGAGTG"), "TC");
}

} // namespace
