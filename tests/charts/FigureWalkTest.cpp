// The walks of a figure: thinned to the page's finest detail, every step within it of the line
// drawn.

#include "charts/ChartAssembly.h"
#include "charts/Figure.h"
#include "charts/FigureSvg.h"
#include "charts/PolylineThinner.h"
#include "charts/WalkLocator.h"
#include "vector/Path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

double SegmentDistance(const TStrokePoint& APoint, const TStrokePoint& AFrom,
                       const TStrokePoint& ATo) {
  const double DX = ATo.X - AFrom.X;
  const double DY = ATo.Y - AFrom.Y;
  const double Length = DX * DX + DY * DY;
  const double Along =
      Length == 0
          ? 0
          : std::clamp(((APoint.X - AFrom.X) * DX + (APoint.Y - AFrom.Y) * DY) / Length, 0.0, 1.0);
  return std::hypot(APoint.X - AFrom.X - Along * DX, APoint.Y - AFrom.Y - Along * DY);
}

// A walk of ASteps letters drawn at random, T and C more often than A and G by ABias (0 to 1), as
// points with one unit a step.
std::vector<TStrokePoint> RandomWalk(std::size_t ASteps, double ABias, unsigned ASeed) {
  std::mt19937 Random(ASeed);
  std::uniform_real_distribution<double> Draw(0, 1);
  std::vector<TStrokePoint> Points{{0, 0}};
  for (std::size_t I = 0; I < ASteps; ++I) {
    const double Pick = Draw(Random);
    const bool Forward = Draw(Random) < (1 + ABias) / 2;
    TStrokePoint Next = Points.back();
    (Pick < 0.5 ? Next.X : Next.Y) += Forward ? 1 : -1;
    Points.push_back(Next);
  }
  return Points;
}

std::string Letters(std::size_t ACount, double ABias, unsigned ASeed) {
  std::mt19937 Random(ASeed);
  std::uniform_real_distribution<double> Draw(0, 1);
  std::string Text;
  for (std::size_t I = 0; I < ACount; ++I) {
    const bool Forward = Draw(Random) < (1 + ABias) / 2;
    Text += Draw(Random) < 0.5 ? (Forward ? 'T' : 'A') : (Forward ? 'C' : 'G');
  }
  return Text;
}

struct TThinCase {
  const char* Name;
  std::vector<TStrokePoint> Points;
  double Tolerance;
  std::size_t MostKept;
};

std::vector<TStrokePoint> Repeated(std::vector<TStrokePoint> APattern, int ATimes) {
  std::vector<TStrokePoint> Points;
  for (int I = 0; I < ATimes; ++I) {
    Points.insert(Points.end(), APattern.begin(), APattern.end());
  }
  return Points;
}

// Every point fed lies within the tolerance of the segment between the points kept before and
// after it; the points kept are points fed, in order, the first and last among them; a line
// that barely turns keeps few. Walks that run back over themselves, past the point kept and
// beyond the end of the segment, turn on the spot or stand still.
TEST(PolylineThinner, EveryPointWithinTheToleranceOfItsSegment) {
  std::vector<TStrokePoint> OutAndBack;
  for (int I = 0; I <= 50; ++I) {
    OutAndBack.push_back({static_cast<double>(I), 0});
  }
  for (int I = 49; I >= -30; --I) {
    OutAndBack.push_back({static_cast<double>(I), 0});
  }
  std::vector<TStrokePoint> Spiral;
  for (int I = 0; I < 400; ++I) {
    const double Angle = I * 0.05;
    Spiral.push_back({Angle * std::cos(Angle), Angle * std::sin(Angle)});
  }
  const TThinCase Cases[] = {
      {"BiasedRandomWalk", RandomWalk(100000, 0.2, 1), 8, 5000},
      {"RandomWalk", RandomWalk(20000, 0, 2), 3, 5000},
      {"OutAndBack", OutAndBack, 0.5, 4},
      {"BackAndForthWithinTolerance", Repeated({{0, 0}, {1, 0}, {0, 1}}, 30), 2, 2},
      {"StandingStill", Repeated({{5, 5}}, 10), 1, 2},
      {"Spiral", Spiral, 0.2, 200},
      {"OnePoint", {{1, 2}}, 1, 1},
      {"EveryTurnAtZero", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}}, 0, 4},
      {"TurnBackAtZero", {{0, 0}, {1, 0}, {-2, 0}}, 0, 3},
  };
  for (const TThinCase& C : Cases) {
    TPolylineThinner Thinner(C.Tolerance);
    for (const TStrokePoint& Point : C.Points) {
      Thinner.Add(Point);
    }
    Thinner.Finish();
    const std::vector<TStrokePoint>& Kept = Thinner.Points();
    const std::vector<std::uint64_t>& Numbers = Thinner.Numbers();
    ASSERT_EQ(Kept.size(), Numbers.size()) << C.Name;
    EXPECT_LE(Kept.size(), C.MostKept) << C.Name;
    ASSERT_GE(Kept.size(), 1U) << C.Name;
    EXPECT_EQ(Numbers.front(), 0U) << C.Name;
    EXPECT_EQ(Numbers.back(), C.Points.size() - 1) << C.Name;
    for (std::size_t K = 0; K < Kept.size(); ++K) {
      EXPECT_EQ(Kept[K], C.Points[Numbers[K]]) << C.Name << " " << K;
      EXPECT_TRUE(K == 0 || Numbers[K] > Numbers[K - 1]) << C.Name << " " << K;
    }
    for (std::size_t K = 0; K + 1 < Kept.size(); ++K) {
      for (std::uint64_t I = Numbers[K]; I <= Numbers[K + 1]; ++I) {
        ASSERT_LE(SegmentDistance(C.Points[I], Kept[K], Kept[K + 1]), C.Tolerance + 1e-9)
            << C.Name << " point " << I;
      }
    }
  }
}

// The distance from APoint to the nearest segment of APolyline, looked for first about segment
// AHint.
double PolylineDistance(const TStrokePoint& APoint, const std::vector<TStrokePoint>& APolyline,
                        std::size_t AHint, double ATolerance) {
  double Nearest = std::numeric_limits<double>::infinity();
  const std::size_t Last = APolyline.size() - 1;
  for (std::size_t I = AHint > 2 ? AHint - 2 : 0; I < std::min(AHint + 3, Last); ++I) {
    Nearest = std::min(Nearest, SegmentDistance(APoint, APolyline[I], APolyline[I + 1]));
  }
  for (std::size_t I = 0; I < Last && Nearest > ATolerance; ++I) {
    Nearest = std::min(Nearest, SegmentDistance(APoint, APolyline[I], APolyline[I + 1]));
  }
  return Nearest;
}

// A long walk that wanders as a genome's does: its figure draws a few points of it, each a point
// of the walk, from its first to its last, and every step lies on the page within the page's
// detail (0.05 mm) of the line drawn; the SVG is a small part of what every step took.
TEST(WalkFigure, DrawsTheWalkToThePagesDetail) {
  const std::string Walked = Letters(300000, 0.1, 3);
  TChartSettings Settings;
  Settings.Magnitude = mgEqual;
  const TWalkChart Chart = DrawMetaSelvane(Walked, Settings, 4, 4, TPicRect{});
  const TFigureStyle Style = FigureStyleOf(FigurePageWidthMm, FigurePageHeightMm);
  EXPECT_DOUBLE_EQ(Style.Detail, 0.05);
  const TFigure Figure = WalkFigure(Chart, 4, Style, "random");
  ASSERT_EQ(Figure.Walks.size(), 1U);
  const std::vector<TStrokePoint>& Drawn = Figure.Walks[0].Points;
  EXPECT_LT(Drawn.size(), Walked.size() / 20);
  const auto OnPage = [&](const TStrokePoint& APoint) {
    return TStrokePoint{Figure.OriginX + Figure.Scale * APoint.X,
                        Figure.OriginY - Figure.Scale * APoint.Y};
  };
  std::vector<TStrokePoint> Line;
  for (const TStrokePoint& Point : Drawn) {
    Line.push_back(OnPage(Point));
  }
  TPathReader Reader(*TWalkLocator(Chart).PathOf(0));
  std::vector<TStrokePoint> Steps;
  for (const TPathSegment* Segment = Reader.Next(); Segment != nullptr; Segment = Reader.Next()) {
    if (const auto* Point = dynamic_cast<const T2DSegment*>(Segment)) {
      Steps.push_back({Point->X, Point->Y});
    }
  }
  ASSERT_EQ(Steps.size(), Walked.size() + 1);
  EXPECT_EQ(Drawn.front(), Steps.front());
  EXPECT_EQ(Drawn.back(), Steps.back());
  std::size_t Segment = 0;
  double Farthest = 0;
  for (const TStrokePoint& Step : Steps) {
    if (Segment + 1 < Drawn.size() && Step == Drawn[Segment + 1]) {
      ++Segment;
    }
    Farthest = std::max(Farthest, PolylineDistance(OnPage(Step), Line, Segment, Style.Detail));
  }
  EXPECT_LE(Farthest, Style.Detail + 1e-9);
  std::ostringstream Svg;
  WriteFigureSvg(Svg, Figure, "mm");
  // Every step took some 4 bytes ("v-1" and a separator).
  EXPECT_LT(Svg.str().size(), Walked.size() * 4 / 10);
}

// The features and motif hits a page draws along its walks: each stretch drawn over the walks, in
// its colour, wider than they are, from its first point of the walk to its last, overlapping
// stretches and stretches of every walk alike; one past the walk's end ends with it.
TEST(WalkFigure, DrawsTheStretchesAlongTheWalks) {
  const std::string Walked = Letters(3000, 0.1, 5);
  const TWalkChart Chart = DrawMetaRalvane({std::string_view(Walked).substr(0, 1000),
                                            std::string_view(Walked).substr(1000, 1000),
                                            std::string_view(Walked).substr(2000, 1000)},
                                           TChartSettings{}, 1, 1, TPicRect{});
  const TWalkLocator Locator(Chart);
  const auto PointOf = [&](std::size_t AWalk, std::size_t APoint) {
    TPathReader Reader(*Locator.PathOf(AWalk));
    std::size_t Index = 0;
    for (const TPathSegment* Segment = Reader.Next(); Segment != nullptr; Segment = Reader.Next()) {
      if (const auto* Point = dynamic_cast<const T2DSegment*>(Segment)) {
        if (Index++ == APoint) {
          return TStrokePoint{Point->X, Point->Y};
        }
      }
    }
    return TStrokePoint{std::nan(""), std::nan("")};
  };
  const TvColor Green{0, 0x9E9E, 0x7373, 0xFFFF};
  const TvColor Blue{0, 0x7272, 0xB2B2, 0xFFFF};
  const std::vector<TOverlayStretch> Stretches{{2, 500, 900, "late", Green, 3},
                                               {0, 10, 200, "gene", Green, 3},
                                               {0, 150, 400, "overlapping", Blue, 3},
                                               {1, 0, 1000, "whole", Blue, 3},
                                               {1, 990, 5000, "past the end", Green, 3}};
  const TFigureStyle Style = FigureStyleOf(FigurePageWidthMm, FigurePageHeightMm);
  const TFigure Figure = WalkFigure(Chart, 1, Style, "stretches", {}, Stretches);
  // In the order given, a run of one colour one figure walk, its stretches' lines apart.
  ASSERT_EQ(Figure.Walks.size(), 3U + 3U);
  std::vector<std::pair<TvColor, std::vector<TStrokePoint>>> Lines;
  for (std::size_t I = 3; I < Figure.Walks.size(); ++I) {
    const TFigureWalk& Drawn = Figure.Walks[I];
    EXPECT_DOUBLE_EQ(Drawn.Width, FigureStretchPens * Style.PenUnit);
    EXPECT_GT(Drawn.Width, Figure.Walks[0].Width);
    Lines.push_back({Drawn.Colour, {}});
    for (const TStrokePoint& Point : Drawn.Points) {
      if (IsFigureBreak(Point)) {
        Lines.push_back({Drawn.Colour, {}});
      } else {
        Lines.back().second.push_back(Point);
      }
    }
  }
  ASSERT_EQ(Lines.size(), Stretches.size());
  for (std::size_t I = 0; I < Lines.size(); ++I) {
    const TOverlayStretch& Stretch = Stretches[I];
    const std::vector<TStrokePoint>& Line = Lines[I].second;
    ASSERT_GE(Line.size(), 2U) << Stretch.Label;
    EXPECT_EQ(Lines[I].first, Stretch.Colour) << Stretch.Label;
    EXPECT_EQ(Line.front(), PointOf(Stretch.Walk, static_cast<std::size_t>(Stretch.First)))
        << Stretch.Label;
    EXPECT_EQ(Line.back(), PointOf(Stretch.Walk, std::min<std::size_t>(
                                                     static_cast<std::size_t>(Stretch.Last), 1000)))
        << Stretch.Label;
  }
  // A colour's stretches written as lines of one element, each starting with its own M.
  std::ostringstream Svg;
  WriteFigureSvg(Svg, Figure, "mm");
  const std::string Text = Svg.str();
  const std::size_t GreenAt = Text.find("stroke=\"#009e73\"");
  ASSERT_NE(GreenAt, std::string::npos);
  const std::string Element = Text.substr(GreenAt, Text.find("</g>", GreenAt) - GreenAt);
  EXPECT_EQ(std::count(Element.begin(), Element.end(), 'M'), 2);
  EXPECT_EQ(std::count(Element.begin(), Element.end(), '<'), 1) << Element;
}

} // namespace
