#include "charts/SkewPlot.h"

#include "charts/AxisTicks.h"
#include "charts/LetterMarks.h"
#include "charts/SecondThread.h"
#include "charts/StrokeFont.h"
#include "vector/SVGVectorialWriter.h"
#include "vector/VectorialPage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr TvColor MarkColour{0x5555, 0x5555, 0x5555, 0xFFFF}; // the turns' dashed lines
constexpr TvColor ZeroColour{0xBBBB, 0xBBBB, 0xBBBB, 0xFFFF}; // the line of skew 0

// Ticks over a range: every Step from First to Last, written with Decimals decimals.
struct TTicks {
  double First = 0;
  double Last = 1;
  double Step = 1;
  int Decimals = 0;
};

// The ticks of a value axis holding ALow, AHigh and 0, widened to whole steps; -1 to 1 when
// everything is 0.
TTicks ValueTicks(double ALow, double AHigh, int AMostIntervals) {
  double Low = std::min(ALow, 0.0);
  double High = std::max(AHigh, 0.0);
  if (High - Low <= 0) {
    Low = -1;
    High = 1;
  }
  const double Step = NiceStep(High - Low, AMostIntervals);
  return TTicks{std::floor(Low / Step + 1e-9) * Step, std::ceil(High / Step - 1e-9) * Step, Step,
                DecimalsOf(Step)};
}

// Where the position axis's labels are counted: bp, kb or Mb.
struct TPositionUnit {
  double Size = 1;
  const char* Name = "bp";
};

TPositionUnit PositionUnitOf(std::uint64_t APositions) {
  if (APositions >= 2'000'000) {
    return {1e6, "Mb"};
  }
  return APositions >= 2'000 ? TPositionUnit{1e3, "kb"} : TPositionUnit{};
}

// A panel's box on the page and the values its height spans.
struct TPanel {
  double Left = 0;
  double Bottom = 0;
  double Width = 0;
  double Height = 0;
  TTicks Values;

  double Top() const { return Bottom + Height; }
  double YOf(double AValue) const {
    return Bottom + (AValue - Values.First) / (Values.Last - Values.First) * Height;
  }
};

// In the order of TTextAnchor.
enum TAlign { alStart, alMiddle, alEnd };

// Draws onto the plot's page.
class TPlotPainter {
public:
  // With AFont, labels are measured with it and kept in ALabels rather than drawn.
  TPlotPainter(TvVectorialPage& APage, double ATextHeight, const TFontMetrics* AFont,
               std::vector<TFigureText>& ALabels)
      : FPage(APage), FTextHeight(ATextHeight), FFont(AFont), FLabels(ALabels) {}

  // A path through APoints; AName names it (a label's strokes carry the label's text).
  void Line(std::span<const TStrokePoint> APoints, const TvColor& AColour, std::int32_t AWidth = 1,
            TvPenStyle AStyle = psSolid, std::string_view AName = {}) {
    if (APoints.size() < 2) {
      return;
    }
    FPage.StartPath(APoints[0].X, APoints[0].Y);
    FPage.SetPenWidth(AWidth);
    for (std::size_t I = 1; I < APoints.size(); ++I) {
      FPage.AddLineToPath(APoints[I].X, APoints[I].Y);
    }
    if (TPath* Path = FPage.EndPath()) {
      Path->Pen.Color = AColour;
      Path->Pen.Style = AStyle;
      Path->Name = AName;
    }
  }

  // A path through each run of APoints between breaks (SeriesBreak).
  void Series(std::span<const TStrokePoint> APoints, const TvColor& AColour, std::int32_t AWidth) {
    std::size_t RunStart = 0;
    for (std::size_t I = 0; I <= APoints.size(); ++I) {
      if (I == APoints.size() || std::isnan(APoints[I].X)) {
        Line(APoints.subspan(RunStart, I - RunStart), AColour, AWidth);
        RunStart = I + 1;
      }
    }
  }

  void Segment(double AX1, double AY1, double AX2, double AY2, const TvColor& AColour = colBlack,
               TvPenStyle AStyle = psSolid) {
    const TStrokePoint Points[] = {{AX1, AY1}, {AX2, AY2}};
    Line(Points, AColour, 1, AStyle);
  }

  // A box from (AX1, AY1) to (AX2, AY2) filled with AColour, without an outline.
  void Box(double AX1, double AY1, double AX2, double AY2, const TvColor& AColour) {
    FPage.StartPath(AX1, AY1);
    FPage.AddLineToPath(AX2, AY1);
    FPage.AddLineToPath(AX2, AY2);
    FPage.AddLineToPath(AX1, AY2);
    FPage.AddLineToPath(AX1, AY1);
    if (TPath* Path = FPage.EndPath()) {
      Path->Pen.Color = AColour;
      Path->Pen.Style = psClear;
      Path->Brush = MakeBrush(AColour, bsSolid);
    }
  }

  // AText with its baseline at AY, starting at, centred on or ending at AX (along AY for upward
  // text), in AColour.
  void Text(std::string_view AText, double AX, double AY, TAlign AAlign,
            TTextDirection ADirection = tdRight, const TvColor& AColour = colBlack) {
    if (FFont != nullptr) {
      FLabels.push_back(TFigureText{std::string(AText), AX, AY, FTextHeight / FFont->CapHeight(),
                                    static_cast<TTextAnchor>(AAlign), ADirection, AColour});
      return;
    }
    const double Length = StrokeTextLength(AText, FTextHeight);
    const double Shift = AAlign == alStart ? 0 : AAlign == alMiddle ? Length / 2 : Length;
    const double X = ADirection == tdRight ? AX - Shift : AX;
    const double Y = ADirection == tdRight ? AY : AY - Shift;
    for (const TStroke& Stroke : TextStrokes(AText, X, Y, FTextHeight, ADirection)) {
      Line(Stroke, AColour, 1, psSolid, AText);
    }
  }

  double TextLength(std::string_view AText) const {
    return FFont != nullptr ? FFont->TextWidth(AText, FTextHeight / FFont->CapHeight())
                            : StrokeTextLength(AText, FTextHeight);
  }

private:
  TvVectorialPage& FPage;
  double FTextHeight;
  const TFontMetrics* FFont;
  std::vector<TFigureText>& FLabels;
};

// The marks of AMarks over the panels of AFrame, labels no further right than ARight. A span's
// position p lies between p - 1 and p on the axis; each span is at least a twelfth of the text
// height wide (a pixel on the screen).
void DrawMarks(TPlotPainter& APainter, const TSkewPlotMarks& AMarks, const TSkewPlotFrame& AFrame,
               double ATextHeight, double ARight) {
  const double Right = AFrame.Left + AFrame.Width;
  const double Thin = ATextHeight / 12;
  const double RowHeight = ATextHeight / 3;
  for (const TAxisSpan& Span : AMarks.Spans) {
    const double X1 = std::max(AFrame.XOf(static_cast<double>(Span.First) - 1), AFrame.Left);
    const double X2 = std::min(AFrame.XOf(static_cast<double>(Span.Last)), Right);
    if (X2 < AFrame.Left || X1 > Right) {
      continue;
    }
    const double Bottom = AFrame.LowerBottom + Span.Row * (RowHeight + Thin) + Thin;
    APainter.Box(X1, Bottom, std::max(X2, X1 + Thin), Bottom + RowHeight, Span.Colour);
  }
  const auto Line = [&](std::uint64_t APosition, const TvColor& AColour, TvPenStyle AStyle,
                        bool ALabelled) {
    const double X = AFrame.XOf(static_cast<double>(APosition));
    if (X < AFrame.Left - Thin || X > Right + Thin) {
      return;
    }
    APainter.Segment(X, AFrame.LowerBottom, X, AFrame.UpperTop, AColour, AStyle);
    if (ALabelled) {
      const std::string Label = GroupedNumber(APosition);
      const double Gap = ATextHeight / 4;
      const bool RightOfLine = X + Gap + APainter.TextLength(Label) <= ARight;
      APainter.Text(Label, RightOfLine ? X + Gap : X - Gap, AFrame.UpperTop - 1.3 * ATextHeight,
                    RightOfLine ? alStart : alEnd, tdRight, AColour);
    }
  };
  if (AMarks.Pointed) {
    Line(*AMarks.Pointed, PointedLetterColour, psDash, false);
  }
  if (AMarks.Marked) {
    Line(*AMarks.Marked, MarkedLetterColour, psSolid, true);
  }
}

// The panel's frame, the line of 0, and its value ticks labelled at the left.
void DrawValueAxis(TPlotPainter& APainter, const TPanel& APanel, double ATextHeight) {
  const double Tick = ATextHeight / 2;
  if (APanel.Values.First < 0 && APanel.Values.Last > 0) {
    const double Zero = APanel.YOf(0);
    APainter.Segment(APanel.Left, Zero, APanel.Left + APanel.Width, Zero, ZeroColour);
  }
  const TStrokePoint Frame[] = {{APanel.Left, APanel.Bottom},
                                {APanel.Left + APanel.Width, APanel.Bottom},
                                {APanel.Left + APanel.Width, APanel.Top()},
                                {APanel.Left, APanel.Top()},
                                {APanel.Left, APanel.Bottom}};
  APainter.Line(Frame, colBlack);
  const TTicks& Ticks = APanel.Values;
  const auto Count = static_cast<int>(std::lround((Ticks.Last - Ticks.First) / Ticks.Step));
  for (int I = 0; I <= Count; ++I) {
    const double Value = Ticks.First + I * Ticks.Step;
    const double Y = APanel.YOf(Value);
    APainter.Segment(APanel.Left - Tick, Y, APanel.Left, Y);
    APainter.Text(TickText(Value, Ticks.Step, Ticks.Decimals), APanel.Left - Tick * 2,
                  Y - ATextHeight / 2, alEnd);
  }
}

// The longest label of a value axis.
double LongestTickLabel(const TPlotPainter& APainter, const TTicks& ATicks) {
  double Longest = 0;
  for (const double Value : {ATicks.First, ATicks.Last}) {
    Longest = std::max(Longest, APainter.TextLength(TickText(Value, ATicks.Step, ATicks.Decimals)));
  }
  return Longest;
}

// A point that breaks a series' line: none is drawn to or from it.
constexpr TStrokePoint SeriesBreak{std::numeric_limits<double>::quiet_NaN(), 0};

bool IsBreak(const TStrokePoint& APoint) noexcept {
  return std::isnan(APoint.X);
}

// The points of a panel's two series over AFrame's span: each row's values AValues at its AAt
// (a cumulative series from 0 at position 0 first), for the rows within the span and one on
// either side, the lines cut at the panel's edges. With AThin, of the rows over one unit of x
// (a pixel) only those with the lowest and the highest value give points, in their order. With
// ABreakAtEmpty a window without a walked letter (a run of N) gives no point but a break in the
// line (SeriesBreak), as do units of x holding only such windows. Both series are read in one
// pass over the rows, which a table of a million windows makes worth while.
template <typename TAt>
void SeriesPoints(std::span<const TSkewRow> ATable, const TSkewPlotFrame& AFrame,
                  const TPanel& APanel, bool ACumulative, bool AThin, TAt AAt,
                  const std::array<double TSkewRow::*, 2>& AValues,
                  std::array<std::vector<TStrokePoint>, 2>& APoints) {
  for (std::vector<TStrokePoint>& Points : APoints) {
    Points.clear();
  }
  const bool BreakAtEmpty = !ACumulative;
  const auto PositionOf = [&](std::size_t ARow) { return static_cast<double>(AAt(ATable[ARow])); };
  const auto Before = [&](const TSkewRow& ARow, double APosition) {
    return static_cast<double>(AAt(ARow)) < APosition;
  };
  const auto First = static_cast<std::size_t>(
      std::lower_bound(ATable.begin(), ATable.end(), AFrame.First, Before) - ATable.begin());
  const auto Past =
      static_cast<std::size_t>(std::upper_bound(ATable.begin(), ATable.end(), AFrame.Last,
                                                [&](double APosition, const TSkewRow& ARow) {
                                                  return APosition < static_cast<double>(AAt(ARow));
                                                }) -
                               ATable.begin());
  if (First == 0 && ACumulative) {
    for (std::vector<TStrokePoint>& Points : APoints) {
      Points.push_back({AFrame.XOf(0), APanel.YOf(0)});
    }
  }
  const auto AddRow = [&](std::size_t ASeries, std::size_t ARow) {
    APoints[ASeries].push_back(
        {AFrame.XOf(PositionOf(ARow)), APanel.YOf(ATable[ARow].*AValues[ASeries])});
  };
  const auto AddBreak = [&] {
    for (std::vector<TStrokePoint>& Points : APoints) {
      if (!Points.empty() && !IsBreak(Points.back())) {
        Points.push_back(SeriesBreak);
      }
    }
  };
  const auto Skipped = [&](std::size_t ARow) { return BreakAtEmpty && ATable[ARow].Empty(); };
  const std::size_t From = First == 0 ? 0 : First - 1;
  const std::size_t To = std::min(Past + 1, ATable.size());
  for (std::size_t Row = From; Row < To;) {
    if (!AThin) {
      if (Skipped(Row)) {
        AddBreak();
      } else {
        AddRow(0, Row);
        AddRow(1, Row);
      }
      ++Row;
      continue;
    }
    // The rows over the unit of Row: those before the position where the next unit starts.
    const double NextUnit = AFrame.PositionAt(std::floor(AFrame.XOf(PositionOf(Row))) + 1);
    std::size_t End = Row;
    std::optional<std::array<std::size_t, 2>> Lowest;
    std::optional<std::array<std::size_t, 2>> Highest;
    for (; End < To && (End == Row || PositionOf(End) < NextUnit); ++End) {
      if (Skipped(End)) {
        continue;
      }
      if (!Lowest) {
        Lowest = Highest = std::array<std::size_t, 2>{End, End};
        continue;
      }
      for (std::size_t Series = 0; Series < AValues.size(); ++Series) {
        const double Value = ATable[End].*AValues[Series];
        std::size_t& Low = (*Lowest)[Series];
        std::size_t& High = (*Highest)[Series];
        Low = Value < ATable[Low].*AValues[Series] ? End : Low;
        High = Value > ATable[High].*AValues[Series] ? End : High;
      }
    }
    if (!Lowest) {
      AddBreak();
    }
    for (std::size_t Series = 0; Lowest && Series < AValues.size(); ++Series) {
      const std::size_t Low = (*Lowest)[Series];
      const std::size_t High = (*Highest)[Series];
      AddRow(Series, std::min(Low, High));
      if (Low != High) {
        AddRow(Series, std::max(Low, High));
      }
    }
    Row = End;
  }
  const auto Cut = [](TStrokePoint& AOut, const TStrokePoint& AIn, double AX) {
    const double Along = AIn.X == AOut.X ? 0 : (AX - AOut.X) / (AIn.X - AOut.X);
    AOut = {AX, AOut.Y + Along * (AIn.Y - AOut.Y)};
  };
  const double Right = AFrame.Left + AFrame.Width;
  for (std::vector<TStrokePoint>& Points : APoints) {
    if (!Points.empty() && IsBreak(Points.back())) {
      Points.pop_back();
    }
    if (Points.size() < 2) {
      continue;
    }
    if (Points.front().X < AFrame.Left && !IsBreak(Points[1])) {
      Cut(Points.front(), Points[1], AFrame.Left);
    }
    if (Points.back().X > Right && !IsBreak(Points[Points.size() - 2])) {
      Cut(Points.back(), Points[Points.size() - 2], Right);
    }
  }
}

} // namespace

TSkewPlotLayout SvgSkewPlotLayout() {
  // The millimetres of the SVG writer's user unit.
  constexpr auto MillimetresPerUnit = static_cast<double>(FLOAT_MILIMETERS_PER_PIXEL);
  return TSkewPlotLayout{1000 * MillimetresPerUnit, 700 * MillimetresPerUnit,
                         14 * MillimetresPerUnit, 2};
}

TSkewPlotLayout ImageSkewPlotLayout(std::int32_t AWidth, std::int32_t AHeight) {
  const double Text = std::clamp(std::min(AWidth, AHeight) / 80.0, 8.0, 24.0);
  return TSkewPlotLayout{static_cast<double>(AWidth), static_cast<double>(AHeight),
                         std::round(Text), AWidth >= 1600 ? 2 : 1};
}

std::string GroupedNumber(std::uint64_t ANumber) {
  const std::string Digits = std::to_string(ANumber);
  std::string Grouped;
  for (std::size_t I = 0; I < Digits.size(); ++I) {
    if (I != 0 && (Digits.size() - I) % 3 == 0) {
      Grouped += ',';
    }
    Grouped += Digits[I];
  }
  return Grouped;
}

std::unique_ptr<TvVectorialDocument> SkewPlotDocument(std::span<const TSkewRow> ATable,
                                                      std::uint64_t APositions,
                                                      const TSkewPlotLayout& ALayout,
                                                      const TSkewPlotMarks& AMarks) {
  return SkewPlot(ATable, SkewSummaryOf(ATable), APositions, ALayout, {}, AMarks).Document;
}

std::unique_ptr<TvVectorialDocument> SkewPlotDocument(std::span<const TSkewRow> ATable,
                                                      const TSkewSummary& ASummary,
                                                      std::uint64_t APositions,
                                                      const TSkewPlotLayout& ALayout) {
  return SkewPlot(ATable, ASummary, APositions, ALayout).Document;
}

TSkewPlot SkewPlot(std::span<const TSkewRow> ATable, std::uint64_t APositions,
                   const TSkewPlotLayout& ALayout, const TSkewPlotSpan& ASpan) {
  return SkewPlot(ATable, SkewSummaryOf(ATable), APositions, ALayout, ASpan);
}

TSkewPlot SkewPlot(std::span<const TSkewRow> ATable, const TSkewSummary& ASummary,
                   std::uint64_t APositions, const TSkewPlotLayout& ALayout,
                   const TSkewPlotSpan& ASpan, const TSkewPlotMarks& AMarks) {
  auto Document = std::make_unique<TvVectorialDocument>();
  Document->Width = ALayout.Width;
  Document->Height = ALayout.Height;
  TvVectorialPage& Page = *Document->AddPage();
  Page.Width = ALayout.Width;
  Page.Height = ALayout.Height;
  const double T = ALayout.TextHeight;
  std::vector<TFigureText> Labels;
  TPlotPainter Painter(Page, T, ALayout.Font, Labels);

  const std::optional<TSkewTurns>& Turns = ASummary.Turns;

  // Rows from the top: the legend, the upper panel, the turns' labels, the lower panel, the
  // position labels and the axis's title.
  const double Pad = T;
  const double Tick = T / 2;
  const double Line = 1.8 * T;
  const double TopMargin = Pad + 2 * T;
  const double BottomMargin = Pad + T / 3 + T + 0.8 * T + T + Tick + Tick;
  const double Gap = Turns ? 2 * Line + T : 1.5 * T;
  const double PanelHeight = std::max((ALayout.Height - TopMargin - BottomMargin - Gap) / 2, 1.0);
  const int MostValueIntervals = std::max(1, static_cast<int>(PanelHeight / (2.5 * T)));
  TPanel Upper;
  TPanel Lower;
  Upper.Values = ValueTicks(ASummary.SkewLow, ASummary.SkewHigh, MostValueIntervals);
  Lower.Values = ValueTicks(ASummary.CumulativeLow, ASummary.CumulativeHigh, MostValueIntervals);
  const double Left =
      Pad + T + T / 3 + 0.8 * T +
      std::max(LongestTickLabel(Painter, Upper.Values), LongestTickLabel(Painter, Lower.Values)) +
      Tick * 3;
  const double Width = std::max(ALayout.Width - Left - 2 * T, 1.0);
  Lower.Left = Upper.Left = Left;
  Lower.Width = Upper.Width = Width;
  Lower.Height = Upper.Height = PanelHeight;
  Lower.Bottom = BottomMargin;
  Upper.Bottom = Lower.Top() + Gap;

  // The position axis, under both panels, labelled under the lower one.
  const double Positions = static_cast<double>(std::max<std::uint64_t>(APositions, 1));
  TSkewPlotFrame Frame{Left,         Width,       Lower.Bottom, Lower.Top(),
                       Upper.Bottom, Upper.Top(), ASpan.First,  ASpan.Last};
  if (Frame.Last <= Frame.First) {
    Frame.First = 0;
    Frame.Last = Positions;
  }
  const auto XOf = [&](double APosition) { return Frame.XOf(APosition); };
  const double Span = Frame.Last - Frame.First;
  const TPositionUnit Unit =
      PositionUnitOf(Span >= Positions ? APositions : static_cast<std::uint64_t>(Span));
  const int MostPositionIntervals =
      std::max(1, static_cast<int>(Width / Painter.TextLength("0000000")));
  const double PositionStep = std::max(1.0, NiceStep(Span, MostPositionIntervals));
  const int Decimals = DecimalsOf(PositionStep / Unit.Size);
  for (double Index = std::ceil(Frame.First / PositionStep - 1e-9);
       Index * PositionStep <= Frame.Last; ++Index) {
    const double At = Index * PositionStep;
    const double X = XOf(At);
    Painter.Segment(X, Lower.Bottom - Tick, X, Lower.Bottom);
    Painter.Segment(X, Upper.Bottom - Tick, X, Upper.Bottom);
    Painter.Text(TickText(At / Unit.Size, PositionStep / Unit.Size, Decimals), X,
                 Lower.Bottom - 2 * Tick - T, alMiddle);
  }
  Painter.Text(std::string("position (") + Unit.Name + ")", Left + Width / 2, Pad + T / 3,
               alMiddle);

  for (const TPanel* Panel : {&Upper, &Lower}) {
    DrawValueAxis(Painter, *Panel, T);
  }
  Painter.Text("skew", Pad + T, Upper.Bottom + PanelHeight / 2, alMiddle, tdUp);
  Painter.Text("cumulative skew", Pad + T, Lower.Bottom + PanelHeight / 2, alMiddle, tdUp);

  // The legend, above the upper panel.
  const double LegendY = ALayout.Height - Pad - T;
  double LegendX = Left;
  for (const auto& [name, colour] :
       {std::pair{"GC skew", GcSkewColour}, {"AT skew", AtSkewColour}}) {
    const TStrokePoint Swatch[] = {{LegendX, LegendY + T / 2},
                                   {LegendX + 2.5 * T, LegendY + T / 2}};
    Painter.Line(Swatch, colour, ALayout.SeriesPen + 1);
    Painter.Text(name, LegendX + 3.1 * T, LegendY, alStart);
    LegendX += 3.1 * T + Painter.TextLength(name) + 2 * T;
  }

  // The series: each window's skews at its middle, the sums at its cumulative position
  // (TSkewSummary::CumulativeAt) from 0 at 0.
  using TPanelPoints = std::array<std::vector<TStrokePoint>, 2>;
  // A table of more windows than two a unit of width is thinned as ASpan.Thin asks.
  const bool Thin = ASpan.Thin && ATable.size() > 2 * static_cast<std::size_t>(Width);
  const auto UpperPoints = [&](TPanelPoints& APoints) {
    SeriesPoints(
        ATable, Frame, Upper, false, Thin, [](const TSkewRow& ARow) { return ARow.Middle(); },
        {&TSkewRow::AtSkew, &TSkewRow::GcSkew}, APoints);
  };
  const auto LowerPoints = [&](TPanelPoints& APoints) {
    SeriesPoints(
        ATable, Frame, Lower, true, Thin,
        [&ASummary](const TSkewRow& ARow) { return ASummary.CumulativeAt(ARow); },
        {&TSkewRow::CumulativeAtSkew, &TSkewRow::CumulativeGcSkew}, APoints);
  };
  std::array<TPanelPoints, 2> Points; // the upper panel's, then the lower one's
  // The panels read a long table at the same time, each in a thread of its own.
  std::future<void> UpperDone =
      OnSecondThread(ATable.size(), [&UpperPoints, &Points] { UpperPoints(Points[0]); });
  LowerPoints(Points[1]);
  if (UpperDone.valid()) {
    UpperDone.get();
  } else {
    UpperPoints(Points[0]);
  }
  // The AT skew is drawn first and the GC skew over it, in each panel.
  constexpr std::array<TvColor, 2> Colours{AtSkewColour, GcSkewColour};
  for (const TPanelPoints& Panel : Points) {
    for (std::size_t Index = 0; Index < Panel.size(); ++Index) {
      Painter.Series(Panel[Index], Colours[Index], ALayout.SeriesPen);
    }
  }

  // The turns: a dashed line through both panels, a diamond on the cumulative GC skew, and the
  // position in the gap between the panels, beside the line.
  if (Turns) {
    const std::pair<const char*, const TSkewTurn*> Marks[] = {{"origin ", &Turns->Origin},
                                                              {"terminus ", &Turns->Terminus}};
    double LabelY = Upper.Bottom - Line;
    for (const auto& [name, turn] : Marks) {
      const double X = XOf(static_cast<double>(turn->Position));
      if (X < Left - 1e-6 || X > Left + Width + 1e-6) {
        continue;
      }
      for (const TPanel* Panel : {&Upper, &Lower}) {
        Painter.Segment(X, Panel->Bottom, X, Panel->Top(), MarkColour, psDash);
      }
      const double Y = Lower.YOf(turn->CumulativeGcSkew);
      const double R = T / 2;
      const TStrokePoint Diamond[] = {{X - R, Y}, {X, Y + R}, {X + R, Y}, {X, Y - R}, {X - R, Y}};
      Painter.Line(Diamond, colBlack, ALayout.SeriesPen);
      const std::string Label = name + GroupedNumber(turn->Position);
      const bool Right = X + T / 2 + Painter.TextLength(Label) <= ALayout.Width - Pad;
      Painter.Text(Label, Right ? X + T / 2 : X - T / 2, LabelY, Right ? alStart : alEnd);
      LabelY -= Line;
    }
  }
  DrawMarks(Painter, AMarks, Frame, T, ALayout.Width - Pad);
  return {std::move(Document), Frame, std::move(Labels)};
}
