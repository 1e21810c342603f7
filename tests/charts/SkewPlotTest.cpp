#include "charts/SkewPlot.h"

#include "charts/StrokeFont.h"
#include "vector/Path.h"
#include "vector/SVGVectorialWriter.h"
#include "vector/VectorialPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(StrokeFontTest, GlyphsOnTheirGrid) {
  // "1" at (10, 20), 6 high: a unit a point; its flag, stem and foot.
  EXPECT_EQ(TextStrokes("1", 10, 20, 6),
            (std::vector<TStroke>{{{11, 25}, {12, 26}, {12, 20}}, {{11, 20}, {13, 20}}}));
  // Upwards, a quarter turn counter-clockwise about the start.
  EXPECT_EQ(TextStrokes("l", 0, 0, 3, tdUp), (std::vector<TStroke>{{{-3, 1}, {0, 1}}}));
  // Each glyph six units on, a letter it does not know left blank.
  const std::vector<TStroke> Spaced = TextStrokes("l\x01l", 0, 0, 6);
  ASSERT_EQ(Spaced.size(), 2u);
  EXPECT_EQ(Spaced[1][0].X, 14);
  EXPECT_EQ(StrokeTextLength("l\x01l", 6), 16);
  EXPECT_EQ(StrokeTextLength("", 6), 0);
  // Every letter, digit and sign stays within its cell: 4 wide, from the descenders' foot 2
  // below the baseline to the capitals' top 6 above.
  const std::string All = "0123456789.,-+():/<>=abcdefghijklmnopqrstuvwxyz"
                          "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (const char Letter : All) {
    const std::vector<TStroke> Strokes = TextStrokes(std::string(1, Letter), 0, 0, 6);
    EXPECT_FALSE(Strokes.empty()) << Letter;
    for (const TStroke& Stroke : Strokes) {
      EXPECT_GE(Stroke.size(), 2u) << Letter;
      for (const TStrokePoint& Point : Stroke) {
        EXPECT_TRUE(Point.X >= 0 && Point.X <= 4 && Point.Y >= -2 && Point.Y <= 6) << Letter;
      }
    }
  }
}

// The dots of i and j stand over their stems, two units clear of them (a third of a capital's
// height), so that a pen a unit wide leaves a gap and an i never reads as an l.
TEST(StrokeFontTest, DotsStandClearAboveTheStems) {
  for (const char* Letter : {"i", "j"}) {
    const std::vector<TStroke> Strokes = TextStrokes(Letter, 0, 0, 6);
    ASSERT_EQ(Strokes.size(), 2U) << Letter;
    const auto Highest = [](const TStroke& AStroke) {
      return std::max_element(AStroke.begin(), AStroke.end(),
                              [](const auto& A, const auto& B) { return A.Y < B.Y; })
          ->Y;
    };
    const auto Lowest = [](const TStroke& AStroke) {
      return std::min_element(AStroke.begin(), AStroke.end(),
                              [](const auto& A, const auto& B) { return A.Y < B.Y; })
          ->Y;
    };
    const TStroke& Stem = Strokes[0];
    const TStroke& Dot = Strokes[1];
    EXPECT_GE(Lowest(Dot) - Highest(Stem), 2) << Letter;
    const TStrokePoint StemTop = *std::max_element(
        Stem.begin(), Stem.end(), [](const auto& A, const auto& B) { return A.Y < B.Y; });
    for (const TStrokePoint& Point : Dot) {
      EXPECT_EQ(Point.X, StemTop.X) << Letter;
    }
  }
}

struct TPlotPath {
  std::string Name;
  TvColor Colour;
  TvPenStyle Style = psSolid;
  std::vector<TStrokePoint> Points;
};

std::vector<TPlotPath> PathsOf(const TvVectorialDocument& ADocument) {
  std::vector<TPlotPath> Paths;
  const TvVectorialPage& Page = *ADocument.GetPageAsVectorial(0);
  for (std::int32_t I = 0; I < Page.GetEntitiesCount(); ++I) {
    const auto* Path = dynamic_cast<const TPath*>(Page.GetEntity(static_cast<std::uint32_t>(I)));
    if (Path == nullptr) {
      continue;
    }
    TPlotPath Found{Path->Name, Path->Pen.Color, Path->Pen.Style, {}};
    TPathReader Reader(*Path);
    for (const TPathSegment* Segment = Reader.Next(); Segment != nullptr; Segment = Reader.Next()) {
      double X = 0;
      double Y = 0;
      if (Segment->GetEndPoint(X, Y)) {
        Found.Points.push_back({X, Y});
      }
    }
    Paths.push_back(std::move(Found));
  }
  return Paths;
}

std::set<std::string> LabelsOf(const std::vector<TPlotPath>& APaths) {
  std::set<std::string> Labels;
  for (const TPlotPath& Path : APaths) {
    if (!Path.Name.empty()) {
      Labels.insert(Path.Name);
    }
  }
  return Labels;
}

// The longest path of AColour: a series (the legend's swatch has two points).
std::vector<const TPlotPath*> SeriesOf(const std::vector<TPlotPath>& APaths,
                                       const TvColor& AColour) {
  std::vector<const TPlotPath*> Series;
  for (const TPlotPath& Path : APaths) {
    if (Path.Colour == AColour && Path.Points.size() > 2) {
      Series.push_back(&Path);
    }
  }
  return Series;
}

// A skew turning down then up then down: 120 kb of C, 120 kb of G, 60 kb of C.
std::string TurningSequence() {
  return std::string(120000, 'C') + std::string(120000, 'G') + std::string(60000, 'c');
}

// The marks lie where the positions do: a span's box from position First - 1 to Last in its row
// above the foot of the lower panel, the marked letter's solid line through both panels with its
// position beside it, the pointed letter's dashed line without a label; what lies outside the
// positions shown is left out.
TEST(SkewPlotTest, MarksStandAtTheirPositions) {
  const TSkewCounts Counts(TurningSequence());
  const std::vector<TSkewRow> Table = SkewTable(Counts, {10000, 0});
  const TSkewPlotLayout Layout = ImageSkewPlotLayout(900, 600);
  const TvColor Green{0x0000, 0x9E9E, 0x7373, 0xFFFF};
  // The marked letter's violet and the pointed letter's light violet.
  const TvColor MarkedLetterColour{0x7777, 0x0000, 0xBBBB, 0xFFFF};
  const TvColor PointedLetterColour{0xBBBB, 0x8888, 0xEEEE, 0xFFFF};
  TSkewPlotMarks Marks;
  Marks.Spans = {{100001, 150000, Green, 1}, {400001, 400010, Green, 0}};
  Marks.Marked = 200000;
  Marks.Pointed = 50000;
  const TSkewPlot Plot =
      SkewPlot(Table, SkewSummaryOf(Table), Counts.Positions(), Layout, {0, 300000, false}, Marks);
  const TSkewPlotFrame& Frame = Plot.Frame;
  const std::vector<TPlotPath> Paths = PathsOf(*Plot.Document);
  std::vector<const TPlotPath*> Boxes;
  const TPlotPath* MarkedLine = nullptr;
  const TPlotPath* PointedLine = nullptr;
  for (const TPlotPath& Path : Paths) {
    if (Path.Colour == Green) {
      Boxes.push_back(&Path);
    } else if (Path.Colour == MarkedLetterColour && Path.Name.empty()) {
      MarkedLine = &Path;
    } else if (Path.Colour == PointedLetterColour) {
      PointedLine = &Path;
    }
  }
  ASSERT_EQ(Boxes.size(), 1u) << "the span beyond the positions shown is left out";
  const auto [Left, Right] =
      std::minmax_element(Boxes[0]->Points.begin(), Boxes[0]->Points.end(),
                          [](const TStrokePoint& A, const TStrokePoint& B) { return A.X < B.X; });
  EXPECT_NEAR(Left->X, Frame.XOf(100000), 1e-9);
  EXPECT_NEAR(Right->X, Frame.XOf(150000), 1e-9);
  for (const TStrokePoint& Point : Boxes[0]->Points) {
    EXPECT_GT(Point.Y, Frame.LowerBottom + Layout.TextHeight / 3) << "row 1, above row 0";
    EXPECT_LT(Point.Y, Frame.LowerBottom + Layout.TextHeight);
  }
  ASSERT_NE(MarkedLine, nullptr);
  EXPECT_EQ(MarkedLine->Style, psSolid);
  EXPECT_EQ(MarkedLine->Points, (std::vector<TStrokePoint>{{Frame.XOf(200000), Frame.LowerBottom},
                                                           {Frame.XOf(200000), Frame.UpperTop}}));
  EXPECT_TRUE(LabelsOf(Paths).contains("200,000"));
  ASSERT_NE(PointedLine, nullptr);
  EXPECT_EQ(PointedLine->Style, psDash);
  EXPECT_EQ(PointedLine->Points.front().X, Frame.XOf(50000));
  EXPECT_FALSE(LabelsOf(Paths).contains("50,000"));
}

TEST(SkewPlotTest, SeriesTurnsAxesAndLabels) {
  const TSkewCounts Counts(TurningSequence());
  const std::vector<TSkewRow> Table = SkewTable(Counts, {10000, 0});
  const TSkewPlotLayout Layout = ImageSkewPlotLayout(900, 600);
  const auto Document = SkewPlotDocument(Table, Counts.Positions(), Layout);
  EXPECT_EQ(Document->Width, 900);
  EXPECT_EQ(Document->GetPageAsVectorial(0)->Height, 600);
  const std::vector<TPlotPath> Paths = PathsOf(*Document);

  // Two series of each colour: the windows' skews and their sums, the sums one point longer
  // (0 at 0), every point inside the page.
  for (const TvColor& Colour : {GcSkewColour, AtSkewColour}) {
    const std::vector<const TPlotPath*> Series = SeriesOf(Paths, Colour);
    ASSERT_EQ(Series.size(), 2u);
    EXPECT_EQ(Series[0]->Points.size(), Table.size());
    EXPECT_EQ(Series[1]->Points.size(), Table.size() + 1);
    for (const TPlotPath* Path : Series) {
      for (const TStrokePoint& Point : Path->Points) {
        EXPECT_TRUE(Point.X > 0 && Point.X < 900 && Point.Y > 0 && Point.Y < 600);
      }
    }
  }
  // The cumulative GC skew is lowest after 120 kb (the origin) and back at its highest, 0, after
  // 240 kb (the terminus): a diamond on each, and a dashed line through both panels at their x.
  const TPlotPath& Cumulative = *SeriesOf(Paths, GcSkewColour)[1];
  const auto Lowest =
      std::min_element(Cumulative.Points.begin(), Cumulative.Points.end(),
                       [](const TStrokePoint& A, const TStrokePoint& B) { return A.Y < B.Y; });
  EXPECT_EQ(Lowest - Cumulative.Points.begin(), 12);
  std::vector<double> Diamonds;
  std::vector<double> Dashes;
  for (const TPlotPath& Path : Paths) {
    if (Path.Style == psDash) {
      Dashes.push_back(Path.Points[0].X);
    } else if (Path.Name.empty() && Path.Colour == colBlack && Path.Points.size() == 5 &&
               Path.Points[0].Y == Path.Points[2].Y && Path.Points[1].X == Path.Points[3].X) {
      Diamonds.push_back(Path.Points[1].X);
      EXPECT_EQ(Path.Points[0].Y, Diamonds.size() == 1 ? Lowest->Y : Cumulative.Points[24].Y);
    }
  }
  EXPECT_EQ(Diamonds, (std::vector<double>{Lowest->X, Cumulative.Points[24].X}));
  EXPECT_EQ(Dashes, (std::vector<double>{Lowest->X, Lowest->X, Diamonds[1], Diamonds[1]}));

  // The labels: the legend, the axes' titles and ticks (in kb for 300 kb), the turns.
  const std::set<std::string> Labels = LabelsOf(Paths);
  for (const char* Label :
       {"GC skew", "AT skew", "skew", "cumulative skew", "position (kb)", "0", "100", "200", "300",
        "-1.0", "0.0", "1.0", "-12", "0", "origin 120,000", "terminus 240,000"}) {
    EXPECT_TRUE(Labels.contains(Label)) << Label;
  }
}

// Windows in a run of N have no skew: the window skews leave a gap there rather than a line at
// 0, drawn point by point or thinned to a pixel's lowest and highest; the sums run on across it.
TEST(SkewPlotTest, RunsOfNLeaveAGapInTheWindowSkews) {
  TLetterPositions Positions;
  const std::string Before(30000, 'G');
  const std::string After(30000, 'C');
  Positions.AddLine(Before);
  Positions.AddLine(std::string(30000, 'N'));
  Positions.AddLine(After);
  const TSkewCounts Counts(Before + After, Positions);
  for (const std::uint64_t Window : {10000, 10}) {
    const std::vector<TSkewRow> Table = SkewTable(Counts, {Window, 0});
    const TSkewPlot Plot = SkewPlot(Table, SkewSummaryOf(Table), Counts.Positions(),
                                    ImageSkewPlotLayout(900, 600), {0, 0, Window == 10});
    const std::vector<TPlotPath> Paths = PathsOf(*Plot.Document);
    const std::vector<const TPlotPath*> Series = SeriesOf(Paths, GcSkewColour);
    ASSERT_EQ(Series.size(), 3u) << "window " << Window;
    const double GapFrom = Plot.Frame.XOf(30000.0 + static_cast<double>(Window));
    const double GapTo = Plot.Frame.XOf(60000);
    for (const TPlotPath* Path : {Series[0], Series[1]}) {
      EXPECT_TRUE(std::ranges::all_of(
          Path->Points,
          [&](const TStrokePoint& APoint) { return APoint.X < GapFrom || APoint.X > GapTo; }))
          << "window " << Window;
    }
    EXPECT_LT(Series[0]->Points.back().X, GapFrom);
    EXPECT_GT(Series[1]->Points.front().X, GapTo);
    EXPECT_NEAR(Series[2]->Points.back().X, Plot.Frame.XOf(90000), 1.0) << "the sums run on";
  }
}

TEST(SkewPlotTest, PositionTicksInMegabasesAndAnEmptyTable) {
  // 4.6 Mb of positions marked in Mb, every half here; nothing but axes without rows.
  const std::set<std::string> Labels =
      LabelsOf(PathsOf(*SkewPlotDocument({}, 4'641'652, ImageSkewPlotLayout(800, 800))));
  for (const char* Label : {"position (Mb)", "0.0", "0.5", "1.0", "2.0", "4.0", "4.5"}) {
    EXPECT_TRUE(Labels.contains(Label)) << Label;
  }
  EXPECT_FALSE(Labels.contains("5.0"));
  const std::set<std::string> Small =
      LabelsOf(PathsOf(*SkewPlotDocument({}, 0, ImageSkewPlotLayout(200, 150))));
  EXPECT_TRUE(Small.contains("position (bp)"));
  const std::vector<TPlotPath> Paths =
      PathsOf(*SkewPlotDocument({}, 0, ImageSkewPlotLayout(200, 150)));
  EXPECT_TRUE(SeriesOf(Paths, GcSkewColour).empty());
  EXPECT_TRUE(std::none_of(Paths.begin(), Paths.end(),
                           [](const TPlotPath& APath) { return APath.Style == psDash; }));
}

TEST(SkewPlotTest, ASpanCutsTheSeriesAtThePanelsAndKeepsTheValueAxes) {
  const TSkewCounts Counts(TurningSequence());
  const std::vector<TSkewRow> Table = SkewTable(Counts, {1000, 0});
  const TSkewPlotLayout Layout = ImageSkewPlotLayout(900, 600);
  // The whole span is the plot of the whole sequence.
  const TSkewPlot Whole = SkewPlot(Table, Counts.Positions(), Layout, {0, 300000, false});
  EXPECT_EQ(Whole.Frame.First, 0);
  EXPECT_EQ(Whole.Frame.Last, 300000);
  EXPECT_EQ(PathsOf(*Whole.Document).size(),
            PathsOf(*SkewPlotDocument(Table, Counts.Positions(), Layout)).size());

  // 100.5 kb to 140.25 kb: the series within the panels' edges, reaching both; ticks of that
  // stretch; the origin (120 kb) marked, the terminus (240 kb) not.
  const TSkewPlot Part = SkewPlot(Table, Counts.Positions(), Layout, {100500, 140250, false});
  const TSkewPlotFrame& Frame = Part.Frame;
  EXPECT_EQ(Frame.XOf(100500), Frame.Left);
  EXPECT_DOUBLE_EQ(Frame.PositionAt(Frame.Left + Frame.Width), 140250);
  EXPECT_EQ(Frame.Left, Whole.Frame.Left) << "the value axes are those of the whole table";
  const std::vector<TPlotPath> Paths = PathsOf(*Part.Document);
  for (const TvColor& Colour : {GcSkewColour, AtSkewColour}) {
    for (const TPlotPath* Series : SeriesOf(Paths, Colour)) {
      EXPECT_DOUBLE_EQ(Series->Points.front().X, Frame.Left);
      EXPECT_DOUBLE_EQ(Series->Points.back().X, Frame.Left + Frame.Width);
      EXPECT_LE(Series->Points.size(), 43u);
    }
  }
  const std::set<std::string> Labels = LabelsOf(Paths);
  for (const char* Label : {"position (kb)", "110", "140", "origin 120,000"}) {
    EXPECT_TRUE(Labels.contains(Label)) << Label;
  }
  EXPECT_FALSE(Labels.contains("terminus 240,000"));
  EXPECT_FALSE(Labels.contains("100"));

  // Thin: at most two points a unit of width (and of the units the edges cut), the lowest and
  // highest among them kept.
  const std::vector<TSkewRow> Fine = SkewTable(Counts, {10, 0});
  const TSkewPlot Thinned =
      SkewPlot(Fine, Counts.Positions(), ImageSkewPlotLayout(300, 200), {0, 0, true});
  const std::vector<TPlotPath> ThinPaths = PathsOf(*Thinned.Document);
  for (const TPlotPath* Series : SeriesOf(ThinPaths, GcSkewColour)) {
    EXPECT_LE(Series->Points.size(), 2 * static_cast<std::size_t>(Thinned.Frame.Width) + 4);
  }
  const std::vector<TPlotPath> AllPaths =
      PathsOf(*SkewPlot(Fine, Counts.Positions(), ImageSkewPlotLayout(300, 200)).Document);
  const TPlotPath& Sums = *SeriesOf(ThinPaths, GcSkewColour)[1];
  const TPlotPath& AllSums = *SeriesOf(AllPaths, GcSkewColour)[1];
  const auto ByY = [](const TStrokePoint& A, const TStrokePoint& B) { return A.Y < B.Y; };
  EXPECT_EQ(std::ranges::min_element(Sums.Points, ByY)->Y,
            std::ranges::min_element(AllSums.Points, ByY)->Y);
}

TEST(SkewPlotTest, WritesAsSvg) {
  TvSVGVectorialWriter::Register();
  const TSkewCounts Counts(TurningSequence());
  const auto Document =
      SkewPlotDocument(SkewTable(Counts), Counts.Positions(), SvgSkewPlotLayout());
  std::ostringstream Out;
  Document->WriteToStream(Out, vfSVG);
  const std::string Svg = Out.str();
  EXPECT_NE(Svg.find("viewBox=\"0 0 1000 700\""), std::string::npos);
  EXPECT_NE(Svg.find("stroke:#0072B2;stroke-width:2px"), std::string::npos);
  EXPECT_NE(Svg.find("stroke:#D55E00;stroke-width:2px"), std::string::npos);
  EXPECT_NE(Svg.find("stroke-dasharray"), std::string::npos);
}

TEST(SkewPlotTest, GroupedNumbers) {
  EXPECT_EQ(GroupedNumber(0), "0");
  EXPECT_EQ(GroupedNumber(999), "999");
  EXPECT_EQ(GroupedNumber(1000), "1,000");
  EXPECT_EQ(GroupedNumber(3920800), "3,920,800");
}

} // namespace
