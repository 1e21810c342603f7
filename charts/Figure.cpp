#include "charts/Figure.h"

#include "charts/AxisTicks.h"
#include "charts/ChartAssembly.h"
#include "charts/PolylineThinner.h"
#include "charts/SkewPlot.h"
#include "charts/WalkLocator.h"
#include "charts/WalkStep.h"
#include "charts/XmlText.h"
#include "vector/Path.h"
#include "vector/VectorialPage.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <optional>
#include <utility>

namespace {

constexpr TvColor ZeroLineColour{0xC8C8, 0xC8C8, 0xC8C8, 0xFFFF};

// From the y axis's title to its tick labels, in text heights: room for the descenders, which
// point at the labels in text that runs upwards.
constexpr double YTitleGap = 1.4;

// A box on the page, y downwards.
struct TBox {
  double Left = 0;
  double Top = 0;
  double Right = 0;
  double Bottom = 0;
  double Width() const { return Right - Left; }
  double Height() const { return Bottom - Top; }
};

// Adds shapes and text to a figure, text measured with the style's font.
class TFigureDrawer {
public:
  TFigureDrawer(TFigure& AFigure, const TFigureStyle& AStyle)
      : FFigure(AFigure), FStyle(AStyle),
        FFont(AStyle.Font ? AStyle.Font
                          : std::make_shared<const TFontMetrics>(TFontMetrics::Approximate())) {}

  void Line(std::vector<TStrokePoint> APoints, const TvColor& AColour = colBlack,
            double AWidth = 0) {
    FFigure.Shapes.push_back(
        TFigureShape{std::move(APoints), AColour, AWidth > 0 ? AWidth : FStyle.PenUnit});
  }

  void Fill(std::vector<TStrokePoint> APoints, const TvColor& AColour) {
    FFigure.Shapes.push_back(TFigureShape{std::move(APoints), AColour, 0, false, true});
  }

  void Segment(double AX1, double AY1, double AX2, double AY2, const TvColor& AColour = colBlack) {
    Line({{AX1, AY1}, {AX2, AY2}}, AColour);
  }

  void Rectangle(const TBox& ABox, const TvColor& AColour) {
    Line({{ABox.Left, ABox.Top},
          {ABox.Right, ABox.Top},
          {ABox.Right, ABox.Bottom},
          {ABox.Left, ABox.Bottom},
          {ABox.Left, ABox.Top}},
         AColour);
  }

  // AText (made valid) with its capitals AHeight high and its baseline at AY (page y
  // downwards), starting at, centred on or ending at AX; upwards text runs up from AY along AX,
  // centred on AY for taMiddle.
  void Text(std::string_view AText, double AX, double AY, double AHeight, TTextAnchor AAnchor,
            TTextDirection ADirection = tdRight, const TvColor& AColour = colBlack) {
    if (AText.empty()) {
      return;
    }
    FFigure.Texts.push_back(
        TFigureText{ValidXmlText(AText), AX, AY, SizeOf(AHeight), AAnchor, ADirection, AColour});
  }

  // The font's size whose capitals are AHeight high.
  double SizeOf(double AHeight) const { return AHeight / FFont->CapHeight(); }

  // The length of AText with its capitals AHeight high.
  double TextLength(std::string_view AText, double AHeight) const {
    return FFont->TextWidth(AText, SizeOf(AHeight));
  }

private:
  TFigure& FFigure;
  const TFigureStyle& FStyle;
  std::shared_ptr<const TFontMetrics> FFont;
};

// The ticks of an axis over [ALow, AHigh] steps: whole multiples of a nice step of at least 1.
struct TAxisTicks {
  double Step = 1;
  std::int64_t First = 0; // the first and last multiples inside
  std::int64_t Last = 0;
};

TAxisTicks TicksAt(double ALow, double AHigh, double AStep) {
  return TAxisTicks{AStep, static_cast<std::int64_t>(std::ceil(ALow / AStep - 1e-9)),
                    static_cast<std::int64_t>(std::floor(AHigh / AStep + 1e-9))};
}

// The nice step before AStep (1, 2 or 5 times a power of ten).
double SmallerNiceStep(double AStep) {
  const double Power = std::pow(10.0, std::floor(std::log10(AStep) + 1e-9));
  const double Mantissa = std::round(AStep / Power);
  return Mantissa >= 5 ? 2 * Power : Mantissa >= 2 ? Power : Power / 2;
}

// The ticks of [ALow, AHigh] at most AMostIntervals apart; at least three of them while a step
// whose labels keep ALabelRoom apart (AScale page units a step) gives them.
TAxisTicks AxisTicksOf(double ALow, double AHigh, int AMostIntervals, double AScale,
                       double ALabelRoom) {
  TAxisTicks Ticks =
      TicksAt(ALow, AHigh, std::max(1.0, NiceStep(std::max(AHigh - ALow, 1.0), AMostIntervals)));
  while (Ticks.Last - Ticks.First < 2 && Ticks.Step > 1) {
    const double Smaller = std::max(1.0, SmallerNiceStep(Ticks.Step));
    if (Smaller * AScale < ALabelRoom) {
      break;
    }
    Ticks = TicksAt(ALow, AHigh, Smaller);
  }
  return Ticks;
}

// A number as a figure's label: grouped in thousands, negative with the minus sign.
std::string FigureNumber(std::int64_t ANumber) {
  const std::string Grouped = GroupedNumber(ANumber);
  return ANumber < 0 ? "\u2212" + Grouped.substr(1) : Grouped;
}

std::string TickLabel(std::int64_t AMultiple, double AStep) {
  return FigureNumber(
      static_cast<std::int64_t>(std::llround(static_cast<double>(AMultiple) * AStep)));
}

// The longest tick label of a span of steps, for room: its widest end, signed.
double LongestTickLabel(const TFigureDrawer& ADrawer, double ALow, double AHigh,
                        double ATextHeight) {
  return std::max(ADrawer.TextLength(FigureNumber(static_cast<std::int64_t>(ALow)), ATextHeight),
                  ADrawer.TextLength(FigureNumber(static_cast<std::int64_t>(AHigh)), ATextHeight));
}

// A walk's name in the legend.
std::string LegendLabel(const TChartWalk& AWalk) {
  return AWalk.Identity.Frame == 0 ? "whole sequence"
                                   : "frame " + std::to_string(AWalk.Identity.Frame);
}

double WalkPen(const TChartWalk& AWalk, const TFigureStyle& AStyle) {
  return AStyle.PenUnit * (0.5 + 0.25 * std::clamp(AWalk.PenWidth, 1, 3));
}

// The marks at one point, their labels joined, each label once.
std::vector<TOverlayMark> MergedMarks(const std::vector<TOverlayMark>& AMarks) {
  std::vector<TOverlayMark> Merged;
  for (const TOverlayMark& Mark : AMarks) {
    const auto Same = std::find_if(Merged.begin(), Merged.end(), [&](const TOverlayMark& AOther) {
      return AOther.At == Mark.At && AOther.Shape == Mark.Shape;
    });
    if (Same == Merged.end()) {
      Merged.push_back(Mark);
    } else if (("," + Same->Label + ",").find("," + Mark.Label + ",") == std::string::npos) {
      Same->Label += ", " + Mark.Label;
    }
  }
  return Merged;
}

// Whether two boxes come closer than AGap.
bool Overlap(const TBox& AOne, const TBox& AOther, double AGap) {
  return AOne.Left < AOther.Right + AGap && AOther.Left < AOne.Right + AGap &&
         AOne.Top < AOther.Bottom + AGap && AOther.Top < AOne.Bottom + AGap;
}

// The distance from the point (AX, AY) to the box ABox (0 inside it).
double DistanceTo(const TBox& ABox, double AX, double AY) {
  const double DX = std::max({ABox.Left - AX, 0.0, AX - ABox.Right});
  const double DY = std::max({ABox.Top - AY, 0.0, AY - ABox.Bottom});
  return std::hypot(DX, DY);
}

// Where the label of a ring at (AX, AY) goes, and whether it stands beside the ring: the first
// of the places beside it (above right, above left, below right, below left, then further up
// and down) that lies in AFrame, covers no label placed before nor any ring of ARings (centres,
// the ring's own among them), and lies no nearer another ring than its own; the first place,
// moved into the frame, when none does. A label not beside its ring is tied to it by a leader.
std::pair<TBox, bool> LabelBox(double AX, double AY, double ARadius, double ALength, double AHeight,
                               const TBox& AFrame, const std::vector<TBox>& APlaced,
                               const std::vector<TStrokePoint>& ARings) {
  const auto Place = [&](bool ARight, double ABaseline) {
    const double Gap = ARadius + AHeight * 0.35; // clear of the ring and of the label's white
    const double Left = ARight ? AX + Gap : AX - Gap - ALength;
    return TBox{Left, ABaseline - AHeight, Left + ALength, ABaseline};
  };
  const auto Fits = [&](const TBox& ABox) {
    const double Own = DistanceTo(ABox, AX, AY);
    return ABox.Left >= AFrame.Left && ABox.Right <= AFrame.Right && ABox.Top >= AFrame.Top &&
           ABox.Bottom <= AFrame.Bottom &&
           std::none_of(APlaced.begin(), APlaced.end(),
                        [&](const TBox& AOther) { return Overlap(ABox, AOther, AHeight / 2); }) &&
           std::none_of(ARings.begin(), ARings.end(), [&](const TStrokePoint& ARing) {
             const TBox Ring{ARing.X - ARadius, ARing.Y - ARadius, ARing.X + ARadius,
                             ARing.Y + ARadius};
             const bool OwnRing_ = ARing.X == AX && ARing.Y == AY;
             return Overlap(ABox, Ring, AHeight * 0.2) ||
                    (!OwnRing_ && DistanceTo(ABox, ARing.X, ARing.Y) < Own);
           });
  };
  const double Above = AY - ARadius * 1.1;
  const double Below = AY + ARadius * 1.1 + AHeight;
  for (int Row = 0; Row < 6; ++Row) {
    for (const bool Right : {true, false}) {
      for (const double Baseline : {Above - Row * 1.4 * AHeight, Below + Row * 1.4 * AHeight}) {
        if (const TBox Box = Place(Right, Baseline); Fits(Box)) {
          return {Box, Row == 0};
        }
      }
    }
  }
  TBox Box = Place(true, Above);
  const double Shift = std::max(std::min(0.0, AFrame.Right - Box.Right), AFrame.Left - Box.Left);
  Box.Left += Shift;
  Box.Right += Shift;
  return {Box, false};
}

// The rings of the marks and their labels on white beside them (LabelBox, within ARoom and
// clear of ALegend); crosses for the other marks.
void DrawMarks(TFigureDrawer& ADrawer, const TFigure& AFigure, const TBox& ARoom,
               const TBox& ALegend, const std::vector<TOverlayMark>& AMarks,
               const TFigureStyle& AStyle) {
  const double Radius = FigureRingRadius(AStyle);
  const double LabelHeight = AStyle.TextHeight * 0.85;
  std::vector<TBox> Placed{ALegend};
  const std::vector<TOverlayMark> Merged = MergedMarks(AMarks);
  std::vector<TStrokePoint> Rings;
  for (const TOverlayMark& Mark : Merged) {
    if (Mark.Shape == osRing) {
      Rings.push_back({AFigure.OriginX + AFigure.Scale * Mark.At.X,
                       AFigure.OriginY - AFigure.Scale * Mark.At.Y});
    }
  }
  for (const TOverlayMark& Mark : Merged) {
    const double X = AFigure.OriginX + AFigure.Scale * Mark.At.X;
    const double Y = AFigure.OriginY - AFigure.Scale * Mark.At.Y;
    if (Mark.Shape != osRing) {
      const double Arm = Radius * 0.8;
      ADrawer.Segment(X - Arm, Y - Arm, X + Arm, Y + Arm, Mark.Colour);
      ADrawer.Segment(X - Arm, Y + Arm, X + Arm, Y - Arm, Mark.Colour);
      continue;
    }
    std::vector<TStrokePoint> Ring;
    constexpr int Sides = 24;
    for (int I = 0; I <= Sides; ++I) {
      const double Angle = 2 * std::numbers::pi * I / Sides;
      Ring.push_back({X + Radius * std::cos(Angle), Y + Radius * std::sin(Angle)});
    }
    ADrawer.Line(std::move(Ring), Mark.Colour, AStyle.PenUnit * 1.5);
    const double Length = ADrawer.TextLength(Mark.Label, LabelHeight);
    const auto [Box, Beside] = LabelBox(X, Y, Radius, Length, LabelHeight, ARoom, Placed, Rings);
    Placed.push_back(Box);
    if (!Beside) {
      // A leader from the ring's edge to the label's nearest side.
      const double ToX = std::clamp(X, Box.Left, Box.Right);
      const double ToY = std::clamp(Y, Box.Top, Box.Bottom);
      const double Reach = std::max(std::hypot(ToX - X, ToY - Y), 1e-9);
      ADrawer.Segment(X + (ToX - X) / Reach * Radius, Y + (ToY - Y) / Reach * Radius, ToX, ToY,
                      Mark.Colour);
    }
    const double Pad = LabelHeight * 0.2;
    ADrawer.Fill({{Box.Left - Pad, Box.Top - Pad},
                  {Box.Right + Pad, Box.Top - Pad},
                  {Box.Right + Pad, Box.Bottom + Pad},
                  {Box.Left - Pad, Box.Bottom + Pad}},
                 colWhite);
    ADrawer.Text(Mark.Label, Box.Left, Box.Bottom, LabelHeight, taStart, tdRight, Mark.Colour);
  }
}

// The legend: a swatch and a label for each walk, from ATop down, starting at ALeft.
void DrawLegend(TFigureDrawer& ADrawer, const TWalkChart& AChart, double ALeft, double ATop,
                const TFigureStyle& AStyle) {
  const double T = AStyle.TextHeight;
  double Y = ATop + T;
  for (const TChartWalk& Walk : AChart.Walks()) {
    ADrawer.Line({{ALeft, Y - T / 2}, {ALeft + 2.5 * T, Y - T / 2}},
                 FigureWalkColour(Walk.Identity.Frame), WalkPen(Walk, AStyle) * 2);
    ADrawer.Text(LegendLabel(Walk), ALeft + 3.1 * T, Y, T, taStart);
    Y += 1.8 * T;
  }
}

double LegendWidth(const TFigureDrawer& ADrawer, const TWalkChart& AChart, double ATextHeight) {
  double Longest = 0;
  for (const TChartWalk& Walk : AChart.Walks()) {
    Longest = std::max(Longest, ADrawer.TextLength(LegendLabel(Walk), ATextHeight));
  }
  return Longest > 0 ? 3.1 * ATextHeight + Longest : 0;
}

// The walks' bounds in steps, with a margin of 3 % of the larger side (at least a step), and 10
// steps around the origin for a chart that goes nowhere; the narrower side then widened about its
// middle to a third of the other.
TBox StepBounds(const TWalkChart& AChart, double AChartUnitsPerStep) {
  const TPicRect& Extent = AChart.Extent();
  TBox Bounds{static_cast<double>(Extent.XMin) / AChartUnitsPerStep,
              static_cast<double>(Extent.YMin) / AChartUnitsPerStep,
              static_cast<double>(Extent.XMax) / AChartUnitsPerStep,
              static_cast<double>(Extent.YMax) / AChartUnitsPerStep};
  if (Bounds.Width() <= 0 && Bounds.Height() <= 0) {
    return TBox{-10, -10, 10, 10};
  }
  const double Margin = std::max(1.0, 0.03 * std::max(Bounds.Width(), Bounds.Height()));
  Bounds = TBox{Bounds.Left - Margin, Bounds.Top - Margin, Bounds.Right + Margin,
                Bounds.Bottom + Margin};
  const double Widen = std::max(Bounds.Height() / 3 - Bounds.Width(), 0.0) / 2;
  const double Heighten = std::max(Bounds.Width() / 3 - Bounds.Height(), 0.0) / 2;
  return TBox{Bounds.Left - Widen, Bounds.Top - Heighten, Bounds.Right + Widen,
              Bounds.Bottom + Heighten};
}

// The ticks and labels of both axes around AFrame, whose steps are ASteps (Top and Bottom being
// the least and greatest y), and the axes' names.
void DrawAxes(TFigureDrawer& ADrawer, const TBox& AFrame, const TBox& ASteps, double AStepScale,
              const std::pair<std::string, std::string>& ANames, const TFigureStyle& AStyle) {
  const double T = AStyle.TextHeight;
  const double Tick = T / 2;
  const auto XOf = [&](double AStep) { return AFrame.Left + (AStep - ASteps.Left) * AStepScale; };
  const auto YOf = [&](double AStep) { return AFrame.Bottom - (AStep - ASteps.Top) * AStepScale; };
  if (ASteps.Left < 0 && ASteps.Right > 0) {
    ADrawer.Segment(XOf(0), AFrame.Top, XOf(0), AFrame.Bottom, ZeroLineColour);
  }
  if (ASteps.Top < 0 && ASteps.Bottom > 0) {
    ADrawer.Segment(AFrame.Left, YOf(0), AFrame.Right, YOf(0), ZeroLineColour);
  }
  ADrawer.Rectangle(AFrame, colBlack);
  const double XLabelRoom = LongestTickLabel(ADrawer, ASteps.Left, ASteps.Right, T) + T;
  const TAxisTicks XTicks = AxisTicksOf(ASteps.Left, ASteps.Right,
                                        std::max(1, static_cast<int>(AFrame.Width() / XLabelRoom)),
                                        AStepScale, XLabelRoom);
  for (std::int64_t I = XTicks.First; I <= XTicks.Last; ++I) {
    const double X = XOf(static_cast<double>(I) * XTicks.Step);
    ADrawer.Segment(X, AFrame.Bottom, X, AFrame.Bottom + Tick);
    ADrawer.Text(TickLabel(I, XTicks.Step), X, AFrame.Bottom + Tick + 0.5 * T + T, T, taMiddle);
  }
  const double YLabelRoom = 3 * T;
  const TAxisTicks YTicks =
      AxisTicksOf(ASteps.Top, ASteps.Bottom,
                  std::max(1, static_cast<int>(AFrame.Height() / YLabelRoom)), AStepScale, 2 * T);
  for (std::int64_t I = YTicks.First; I <= YTicks.Last; ++I) {
    const double Y = YOf(static_cast<double>(I) * YTicks.Step);
    ADrawer.Segment(AFrame.Left - Tick, Y, AFrame.Left, Y);
    ADrawer.Text(TickLabel(I, YTicks.Step), AFrame.Left - Tick - 0.5 * T, Y + T / 2, T, taEnd);
  }
  ADrawer.Text(ANames.first, (AFrame.Left + AFrame.Right) / 2,
               AFrame.Bottom + Tick + 0.5 * T + T + 1.0 * T + T, T, taMiddle);
  const double YLabels = LongestTickLabel(ADrawer, ASteps.Top, ASteps.Bottom, T);
  ADrawer.Text(ANames.second, AFrame.Left - Tick - 0.5 * T - YLabels - YTitleGap * T,
               (AFrame.Top + AFrame.Bottom) / 2, T, taMiddle, tdUp);
}

// The points of APath, thinned to within ATolerance chart units.
std::vector<TStrokePoint> ThinnedWalk(const TPath& APath, double ATolerance) {
  TPolylineThinner Thinner(ATolerance);
  TPathReader Reader(APath);
  for (const TPathSegment* Segment = Reader.Next(); Segment != nullptr; Segment = Reader.Next()) {
    if (const auto* Point = dynamic_cast<const T2DSegment*>(Segment)) {
      Thinner.Add({Point->X, Point->Y});
    }
  }
  Thinner.Finish();
  return Thinner.TakePoints();
}

// The points of each stretch of AStretches along its walk of ALocator's chart, thinned to within
// ATolerance chart units, in the order given; one pass over each walk's points whatever the
// number of stretches, each point fed to the stretches that hold it.
std::vector<std::vector<TStrokePoint>> StretchPoints(const TWalkLocator& ALocator,
                                                     const std::vector<TOverlayStretch>& AStretches,
                                                     double ATolerance) {
  std::vector<std::vector<TStrokePoint>> Points(AStretches.size());
  std::vector<std::size_t> Order(AStretches.size());
  std::iota(Order.begin(), Order.end(), std::size_t{0});
  std::ranges::sort(Order, [&](std::size_t A, std::size_t B) {
    return std::pair(AStretches[A].Walk, AStretches[A].First) <
           std::pair(AStretches[B].Walk, AStretches[B].First);
  });
  struct TActive {
    std::size_t Stretch;
    TPolylineThinner Thinner;
  };
  for (std::size_t Next = 0; Next < Order.size();) {
    const std::size_t Walk = AStretches[Order[Next]].Walk;
    const TPath* Path = ALocator.PathOf(Walk);
    std::vector<TActive> Active;
    std::int64_t Point = 0;
    std::optional<TPathReader> Reader;
    if (Path != nullptr) {
      Reader.emplace(*Path);
    }
    for (const TPathSegment* Segment = Reader ? Reader->Next() : nullptr; Segment != nullptr;
         Segment = Reader->Next()) {
      const auto* At = dynamic_cast<const T2DSegment*>(Segment);
      if (At == nullptr) {
        continue;
      }
      for (; Next < Order.size() && AStretches[Order[Next]].Walk == Walk &&
             AStretches[Order[Next]].First <= Point;
           ++Next) {
        Active.push_back({Order[Next], TPolylineThinner(ATolerance)});
      }
      for (TActive& Stretch : Active) {
        Stretch.Thinner.Add({At->X, At->Y});
      }
      for (std::size_t I = Active.size(); I-- > 0;) {
        if (AStretches[Active[I].Stretch].Last <= Point) {
          Active[I].Thinner.Finish();
          Points[Active[I].Stretch] = Active[I].Thinner.TakePoints();
          Active.erase(Active.begin() + static_cast<std::ptrdiff_t>(I));
        }
      }
      ++Point;
      if (Active.empty() && (Next == Order.size() || AStretches[Order[Next]].Walk != Walk)) {
        break;
      }
    }
    for (TActive& Stretch : Active) { // stretches past the walk's end
      Stretch.Thinner.Finish();
      Points[Stretch.Stretch] = Stretch.Thinner.TakePoints();
    }
    // Stretches of this walk the walk never reached.
    while (Next < Order.size() && AStretches[Order[Next]].Walk == Walk) {
      ++Next;
    }
  }
  return Points;
}

// The lines of a title and the height of their capitals.
struct TTitleLayout {
  std::vector<std::string> Lines;
  double CapHeight = 0;
};

// The words of AText split at each space (two spaces leave an empty word between them), and
// their lengths with capitals 1 high.
struct TWords {
  std::vector<std::string_view> Words;
  std::vector<double> Lengths;
  double Space = 0;
};

TWords WordsOf(std::string_view AText, const TFigureDrawer& ADrawer) {
  TWords Words;
  Words.Space = ADrawer.TextLength(" ", 1);
  for (std::size_t Start = 0;;) {
    const std::size_t End = std::min(AText.find(' ', Start), AText.size());
    Words.Words.push_back(AText.substr(Start, End - Start));
    Words.Lengths.push_back(ADrawer.TextLength(Words.Words.back(), 1));
    if (End == AText.size()) {
      return Words;
    }
    Start = End + 1;
  }
}

// AWords packed into lines no longer than ALimit, each line taking words while they fit (a word
// longer than ALimit on a line of its own): the index of each line's first word.
std::vector<std::size_t> PackedLines(const TWords& AWords, double ALimit) {
  std::vector<std::size_t> Starts{0};
  double Length = AWords.Lengths[0];
  for (std::size_t I = 1; I < AWords.Words.size(); ++I) {
    if (Length + AWords.Space + AWords.Lengths[I] > ALimit) {
      Starts.push_back(I);
      Length = AWords.Lengths[I];
    } else {
      Length += AWords.Space + AWords.Lengths[I];
    }
  }
  return Starts;
}

// AText wrapped at spaces into at most ACount lines whose longest is as short as it can be.
std::vector<std::string> WrappedLines(std::string_view AText, std::size_t ACount,
                                      const TFigureDrawer& ADrawer) {
  const TWords Words = WordsOf(AText, ADrawer);
  double Low = *std::max_element(Words.Lengths.begin(), Words.Lengths.end());
  double High = ADrawer.TextLength(AText, 1);
  for (int Round = 0; Round < 40 && High - Low > 1e-9 * High; ++Round) {
    const double Middle = (Low + High) / 2;
    (PackedLines(Words, Middle).size() <= ACount ? High : Low) = Middle;
  }
  std::vector<std::size_t> Starts = PackedLines(Words, High);
  Starts.push_back(Words.Words.size());
  std::vector<std::string> Lines;
  for (std::size_t Line = 0; Line + 1 < Starts.size(); ++Line) {
    const char* First = Words.Words[Starts[Line]].data();
    const std::string_view Last = Words.Words[Starts[Line + 1] - 1];
    Lines.emplace_back(First, static_cast<std::size_t>(Last.data() + Last.size() - First));
  }
  return Lines;
}

// From one title line's baseline to the next, in capitals' heights.
constexpr double TitleLinePitch = 1.6;
// The highest the title's capitals reach, in text heights from the page's top.
constexpr double TitleTop = 0.6;

// How ATitle (valid) fits the page: on one line with capitals 1.5 text heights high, made
// smaller to fit the page's width between the margins, or wrapped at spaces into two or three
// lines within the title band when that lets the capitals be higher; never cut.
TTitleLayout TitleLayout(const std::string& ATitle, const TFigureStyle& AStyle,
                         const TFigureDrawer& ADrawer) {
  const double T = AStyle.TextHeight;
  const double Room = std::max(AStyle.Width - 2 * 1.5 * T, T);
  TTitleLayout Best{{ATitle}, 0};
  for (std::size_t Count = 1; Count <= 3; ++Count) {
    std::vector<std::string> Lines =
        Count == 1 ? std::vector<std::string>{ATitle} : WrappedLines(ATitle, Count, ADrawer);
    if (Lines.size() < Count) {
      break;
    }
    double Longest = 0;
    for (const std::string& Line : Lines) {
      Longest = std::max(Longest, ADrawer.TextLength(Line, 1));
    }
    const double ByBand =
        (3 - TitleTop) * T / (1 + TitleLinePitch * static_cast<double>(Count - 1));
    const double CapHeight = std::min({1.5 * T, ByBand, Longest > 0 ? Room / Longest : 1.5 * T});
    if (CapHeight > Best.CapHeight) {
      Best = TTitleLayout{std::move(Lines), CapHeight};
    }
  }
  return Best;
}

// The title, centred at the top of the page (TitleLayout), its last line's baseline 3 text
// heights from the top.
void DrawTitle(TFigureDrawer& ADrawer, const std::string& ATitle, const TFigureStyle& AStyle) {
  const TTitleLayout Layout = TitleLayout(ValidXmlText(ATitle), AStyle, ADrawer);
  const double LastBaseline = 3 * AStyle.TextHeight;
  for (std::size_t I = 0; I < Layout.Lines.size(); ++I) {
    const auto Above = static_cast<double>(Layout.Lines.size() - 1 - I);
    ADrawer.Text(Layout.Lines[I], AStyle.Width / 2,
                 LastBaseline - Above * TitleLinePitch * Layout.CapHeight, Layout.CapHeight,
                 taMiddle);
  }
}

} // namespace

TFigureStyle FigureStyleOf(double AWidth, double AHeight) {
  const double Side = std::max(std::min(AWidth, AHeight), 1e-9);
  return TFigureStyle{AWidth,
                      AHeight,
                      Side / 55,
                      Side / 700,
                      Side / 4200,
                      false,
                      std::make_shared<const TFontMetrics>(TFontMetrics::FigureFont())};
}

TvColor FigureWalkColour(int AFrame) {
  return AFrame >= 1 && AFrame <= 3 ? FrameColours[static_cast<std::size_t>(AFrame - 1)] : colBlack;
}

double FigureTitleBand(const TFigureStyle& AStyle) {
  return 1.5 * AStyle.TextHeight + 1.5 * AStyle.TextHeight + AStyle.TextHeight;
}

namespace {

// AFirst's steps less ASecond's, each letter with the length of its step as factor.
std::string Difference(char AFirst, std::int64_t AFirstLength, char ASecond,
                       std::int64_t ASecondLength) {
  const auto Term = [](char ALetter, std::int64_t ALength) {
    return (ALength == 1 ? std::string() : std::to_string(ALength)) + ALetter;
  };
  return Term(AFirst, AFirstLength) + " \u2212 " + Term(ASecond, ASecondLength);
}

// Where the frame of a walk figure stands on its page, and the page.
struct TWalkLayout {
  double Width = 0; // the page
  double Height = 0;
  TBox Frame;
  TBox Steps;           // the steps the frame spans, Top and Bottom the least and greatest y
  double StepScale = 1; // page units a step
  double LegendWidth = 0;
};

// The frame of the walks over ASteps fitted into the room a page of AWidth x AHeight leaves it
// once the title, the labels of both axes and the legend have theirs, the walks a ring's room
// from its sides; with AStyle.FitWalk the page cut to the frame.
TWalkLayout LayOutWalks(const TBox& ASteps, double ALegend, double AWidth, double AHeight,
                        const TFigureDrawer& ADrawer, const TFigureStyle& AStyle) {
  const double T = AStyle.TextHeight;
  const double Margin = 1.5 * T;
  TWalkLayout Layout{AWidth, AHeight, {}, ASteps, 1, ALegend};
  TBox Room;
  Room.Left =
      Margin + T + YTitleGap * T + LongestTickLabel(ADrawer, ASteps.Top, ASteps.Bottom, T) + T;
  Room.Top = FigureTitleBand(AStyle) + Margin;
  Room.Right = Layout.Width - Margin - (ALegend > 0 ? ALegend + 1.5 * T : 0);
  Room.Bottom = Layout.Height - Margin - T - 1.0 * T - T - 0.5 * T - T / 2;
  // The walks keep a ring's room from the frame, so that no ring of an extreme is cut by it.
  const double Inset = FigureRingRadius(AStyle) + 1.5 * AStyle.PenUnit;
  Layout.StepScale = std::max(std::min(std::max(Room.Width() - 2 * Inset, T) / ASteps.Width(),
                                       std::max(Room.Height() - 2 * Inset, T) / ASteps.Height()),
                              1e-300);
  const double InsetSteps = Inset / Layout.StepScale;
  Layout.Steps = TBox{ASteps.Left - InsetSteps, ASteps.Top - InsetSteps, ASteps.Right + InsetSteps,
                      ASteps.Bottom + InsetSteps};
  const double FrameWidth = Layout.Steps.Width() * Layout.StepScale;
  const double FrameHeight = Layout.Steps.Height() * Layout.StepScale;
  if (AStyle.FitWalk) {
    // The room the frame leaves, cut off the page in whole units.
    const double CutWidth = std::floor(std::max(Room.Width() - FrameWidth, 0.0));
    const double CutHeight = std::floor(std::max(Room.Height() - FrameHeight, 0.0));
    Layout.Width -= CutWidth;
    Layout.Height -= CutHeight;
    Room.Right -= CutWidth;
    Room.Bottom -= CutHeight;
  }
  Layout.Frame.Left = Room.Left + (std::max(Room.Width(), T) - FrameWidth) / 2;
  Layout.Frame.Top = Room.Top + (std::max(Room.Height(), T) - FrameHeight) / 2;
  Layout.Frame.Right = Layout.Frame.Left + FrameWidth;
  Layout.Frame.Bottom = Layout.Frame.Top + FrameHeight;
  return Layout;
}

// The walks' layout on AStyle's page; with AStyle.FitWalk on the page or the page turned a
// quarter, whichever draws them larger, cut to the frame.
TWalkLayout WalkLayout(const TBox& ASteps, double ALegend, const TFigureDrawer& ADrawer,
                       const TFigureStyle& AStyle) {
  const TWalkLayout AsGiven =
      LayOutWalks(ASteps, ALegend, AStyle.Width, AStyle.Height, ADrawer, AStyle);
  if (!AStyle.FitWalk) {
    return AsGiven;
  }
  const TWalkLayout Turned =
      LayOutWalks(ASteps, ALegend, AStyle.Height, AStyle.Width, ADrawer, AStyle);
  return Turned.StepScale > AsGiven.StepScale ? Turned : AsGiven;
}

} // namespace

std::pair<std::string, std::string> AxisNames(TMagnitude AMagnitude) {
  const auto Step = [&](char ALetter) {
    return WalkStepOf(static_cast<unsigned char>(ALetter), AMagnitude);
  };
  return {Difference('T', Step('T').DX, 'A', -Step('A').DX),
          Difference('C', Step('C').DY, 'G', -Step('G').DY)};
}

TFigure WalkFigure(const TWalkChart& AChart, double AChartUnitsPerStep, const TFigureStyle& AStyle,
                   const std::string& ATitle, const std::vector<TOverlayMark>& AMarks,
                   const std::vector<TOverlayStretch>& AStretches) {
  TFigure Figure;
  Figure.Title = ValidXmlText(ATitle);
  Figure.ChartUnitsPerStep = AChartUnitsPerStep;
  TFigureDrawer Drawer(Figure, AStyle);
  const double T = AStyle.TextHeight;
  const TWalkLayout Layout = WalkLayout(StepBounds(AChart, AChartUnitsPerStep),
                                        LegendWidth(Drawer, AChart, T), Drawer, AStyle);
  TFigureStyle Page = AStyle;
  Page.Width = Figure.Width = Layout.Width;
  Page.Height = Figure.Height = Layout.Height;
  const TBox& Frame = Layout.Frame;
  Figure.Scale = Layout.StepScale / AChartUnitsPerStep;
  Figure.OriginX = Frame.Left - Layout.Steps.Left * Layout.StepScale;
  Figure.OriginY = Frame.Bottom + Layout.Steps.Top * Layout.StepScale;
  // The thickest pen first, so that the thinner walks show over it.
  const TWalkLocator Locator(AChart);
  for (std::size_t I = AChart.Walks().size(); I-- > 0;) {
    const TChartWalk& Walk = AChart.Walks()[I];
    const TPath* Path = Locator.PathOf(I);
    Figure.Walks.push_back(
        TFigureWalk{Path != nullptr ? ThinnedWalk(*Path, AStyle.Detail / Figure.Scale)
                                    : std::vector<TStrokePoint>{},
                    FigureWalkColour(Walk.Identity.Frame), WalkPen(Walk, AStyle)});
  }
  // The stretches in the order given, as the page draws them; a run of them of one colour as one
  // walk of many lines, which an SVG writes as one element.
  const std::vector<std::vector<TStrokePoint>> Stretches =
      StretchPoints(Locator, AStretches, AStyle.Detail / Figure.Scale);
  const std::size_t FirstStretch = Figure.Walks.size();
  for (std::size_t I = 0; I < AStretches.size(); ++I) {
    if (Stretches[I].size() < 2) {
      continue;
    }
    if (Figure.Walks.size() == FirstStretch || Figure.Walks.back().Colour != AStretches[I].Colour) {
      Figure.Walks.push_back(
          TFigureWalk{{}, AStretches[I].Colour, FigureStretchPens * AStyle.PenUnit});
    } else {
      Figure.Walks.back().Points.push_back(FigureBreak);
    }
    std::vector<TStrokePoint>& Points = Figure.Walks.back().Points;
    Points.insert(Points.end(), Stretches[I].begin(), Stretches[I].end());
  }
  DrawAxes(Drawer, Frame, Layout.Steps, Layout.StepScale, AxisNames(AChart.Magnitude()), AStyle);
  DrawTitle(Drawer, ATitle, Page);
  const TBox LegendBox{Frame.Right + 1.5 * T, Frame.Top, Frame.Right + 1.5 * T + Layout.LegendWidth,
                       Frame.Top + 1.8 * T * static_cast<double>(AChart.Walks().size())};
  DrawLegend(Drawer, AChart, LegendBox.Left, LegendBox.Top, AStyle);
  // Labels may reach past the frame's right side, into the page's margin.
  const TBox LabelRoom{Frame.Left, Frame.Top, Layout.Width - 1.5 * T, Frame.Bottom};
  DrawMarks(Drawer, Figure, LabelRoom, LegendBox, AMarks, AStyle);
  return Figure;
}

TFigure PlotFigure(const TvVectorialDocument& ADocument, const TFigureStyle& AStyle,
                   const std::string& ATitle, const std::vector<TFigureText>& ALabels) {
  TFigure Figure;
  Figure.Width = AStyle.Width;
  Figure.Height = AStyle.Height;
  Figure.Title = ValidXmlText(ATitle);
  TFigureDrawer Drawer(Figure, AStyle);
  DrawTitle(Drawer, ATitle, AStyle);
  const TvVectorialPage* Page = ADocument.GetPageAsVectorial(0);
  if (Page == nullptr) {
    return Figure;
  }
  const double Top = FigureTitleBand(AStyle) + Page->Height;
  for (std::int32_t I = 0; I < Page->GetEntitiesCount(); ++I) {
    const auto* Path = dynamic_cast<const TPath*>(Page->GetEntity(static_cast<std::uint32_t>(I)));
    if (Path == nullptr) {
      continue;
    }
    TFigureShape Shape;
    Shape.Colour = Path->Pen.Color;
    Shape.Width = std::max(Path->Pen.Width, 1) * AStyle.PenUnit;
    Shape.Filled = Path->Brush.Style == bsSolid;
    Shape.Dashed = !Shape.Filled && Path->Pen.Style != psSolid;
    TPathReader Reader(*Path);
    for (const TPathSegment* Segment = Reader.Next(); Segment != nullptr; Segment = Reader.Next()) {
      if (const auto* Point = dynamic_cast<const T2DSegment*>(Segment)) {
        Shape.Points.push_back({Point->X, Top - Point->Y});
      }
    }
    Figure.Shapes.push_back(std::move(Shape));
  }
  for (const TFigureText& Label : ALabels) {
    Figure.Texts.push_back(Label);
    Figure.Texts.back().Text = ValidXmlText(Label.Text);
    Figure.Texts.back().Y = Top - Label.Y;
  }
  return Figure;
}

TFigure SkewPlotFigure(std::span<const TSkewRow> ATable, std::uint64_t APositions,
                       const TFigureStyle& AStyle, const std::string& ATitle,
                       const TSkewPlotMarks& AMarks) {
  return SkewPlotFigure(ATable, SkewSummaryOf(ATable), APositions, AStyle, ATitle, AMarks);
}

TFigure SkewPlotFigure(std::span<const TSkewRow> ATable, const TSkewSummary& ASummary,
                       std::uint64_t APositions, const TFigureStyle& AStyle,
                       const std::string& ATitle, const TSkewPlotMarks& AMarks) {
  const TFontMetrics Approximate = TFontMetrics::Approximate();
  const TSkewPlotLayout Layout{AStyle.Width, std::max(AStyle.Height - FigureTitleBand(AStyle), 1.0),
                               AStyle.TextHeight, 1,
                               AStyle.Font ? AStyle.Font.get() : &Approximate};
  const TSkewPlot Plot = SkewPlot(ATable, ASummary, APositions, Layout, {}, AMarks);
  return PlotFigure(*Plot.Document, AStyle, ATitle, Plot.Labels);
}
