// Fuzz target of the walks and charts: the first bytes choose the settings (scale, Position,
// Length, magnitude, frames, the running bounds the axes start from, the step of the walk data),
// the rest are the letters. Both charts are built, and every walk's points, its bounds, the axes,
// the extremes table and the walk data are checked against a plain walk computed here.

#include "FuzzBytes.h"

#include "charts/BranchDraw.h"
#include "charts/ChartAssembly.h"
#include "charts/SkewTable.h"
#include "charts/WalkData.h"
#include "charts/WalkExtremes.h"
#include "intake/Nucleotides.h"
#include "vector/Path.h"
#include "vector/VectorialPage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct TPoint {
  std::int64_t X = 0;
  std::int64_t Y = 0;
};

// One walk as the charts document it, computed letter by letter.
struct TPlainWalk {
  std::size_t Offset = 0;     // of the first walked letter in the string
  std::vector<TPoint> Points; // the start point, then the point after each walked letter
  TPicRect Own;               // the bounds of every point after the start, and of the origin
};

// Letters Position to E (1-based), E the string's length for Length 0, else the smaller of
// Position + Length and that length; Positions below 1 are 1.
TPlainWalk PlainWalk(std::string_view AString, const TChartSettings& ASettings,
                     std::int64_t AXScale, std::int64_t AYScale) {
  const auto Size = static_cast<std::int64_t>(AString.size());
  const std::int64_t First = std::max<std::int64_t>(ASettings.Position, 1);
  const std::int64_t Last =
      ASettings.Length == 0 ? Size : std::min<std::int64_t>(First + ASettings.Length, Size);
  TPlainWalk Walk;
  Walk.Points.push_back({0, 0});
  if (Last < First) {
    Walk.Offset = static_cast<std::size_t>(std::min(First - 1, Size));
    return Walk;
  }
  Walk.Offset = static_cast<std::size_t>(First - 1);
  const bool Natural = ASettings.Magnitude == mgNatural;
  TPoint At;
  for (std::int64_t I = First - 1; I < Last; ++I) {
    switch (AString[static_cast<std::size_t>(I)]) {
    case 'A':
    case 'a':
      At.X -= AXScale;
      break;
    case 'T':
    case 't':
    case 'U':
    case 'u':
      At.X += (Natural ? 2 : 1) * AXScale;
      break;
    case 'C':
    case 'c':
      At.Y += (Natural ? 4 : 1) * AYScale;
      break;
    case 'G':
    case 'g':
      At.Y -= (Natural ? 3 : 1) * AYScale;
      break;
    default:
      break;
    }
    Walk.Points.push_back(At);
    Walk.Own.XMin = std::min(Walk.Own.XMin, At.X);
    Walk.Own.XMax = std::max(Walk.Own.XMax, At.X);
    Walk.Own.YMin = std::min(Walk.Own.YMin, At.Y);
    Walk.Own.YMax = std::max(Walk.Own.YMax, At.Y);
  }
  return Walk;
}

std::string Describe(const TPicRect& ARect) {
  return "[" + std::to_string(ARect.XMin) + ", " + std::to_string(ARect.XMax) + "] x [" +
         std::to_string(ARect.YMin) + ", " + std::to_string(ARect.YMax) + "]";
}

// The points of APath as read back through TPathReader: a move-to first, then lines.
void CheckPathPoints(const TPath& APath, const std::vector<TPoint>& APoints) {
  FUZZ_CHECK(APath.Len == static_cast<std::int32_t>(APoints.size()),
             std::to_string(APath.Len) + " segments for " + std::to_string(APoints.size()));
  TPathReader Reader(APath);
  for (std::size_t I = 0; I < APoints.size(); ++I) {
    const TPathSegment* Segment = Reader.Next();
    FUZZ_CHECK(Segment != nullptr, "segment " + std::to_string(I));
    FUZZ_CHECK(Segment->SegmentType == (I == 0 ? stMoveTo : st2DLine), std::to_string(I));
    double X = 0;
    double Y = 0;
    FUZZ_CHECK(Segment->GetEndPoint(X, Y), std::to_string(I));
    FUZZ_CHECK(X == static_cast<double>(APoints[I].X) && Y == static_cast<double>(APoints[I].Y),
               "point " + std::to_string(I) + ": (" + std::to_string(X) + ", " + std::to_string(Y) +
                   ") for (" + std::to_string(APoints[I].X) + ", " + std::to_string(APoints[I].Y) +
                   ")");
  }
  FUZZ_CHECK(Reader.Next() == nullptr, "a segment too many");
}

const TPath& PathAt(const TvVectorialPage& APage, std::int32_t AIndex) {
  const auto* Path =
      dynamic_cast<const TPath*>(APage.GetEntity(static_cast<std::uint32_t>(AIndex)));
  FUZZ_CHECK(Path != nullptr, "entity " + std::to_string(AIndex) + " is no path");
  return *Path;
}

// The axis cross after the walks: from the origin to the span's four sides, and for Natural
// magnitudes to (m, m), m the smaller of its XMax and YMax.
void CheckAxes(const TWalkChart& AChart, std::int32_t AFirst) {
  const TvVectorialPage& Page = *AChart.Document().GetCurrentPageAsVectorial();
  const TPicRect& Span = AChart.AxesSpan();
  std::vector<TPoint> Ends{{Span.XMax, 0}, {0, Span.YMax}, {Span.XMin, 0}, {0, Span.YMin}};
  if (AChart.Magnitude() == mgNatural) {
    const std::int64_t M = std::min(Span.XMax, Span.YMax);
    Ends.push_back({M, M});
  }
  FUZZ_CHECK(Page.GetEntitiesCount() == AFirst + static_cast<std::int32_t>(Ends.size()),
             std::to_string(Page.GetEntitiesCount()) + " entities");
  for (std::size_t I = 0; I < Ends.size(); ++I) {
    const TPath& Axis = PathAt(Page, AFirst + static_cast<std::int32_t>(I));
    // An axis's end is a 64-bit number handed over as a double, as the walks' points are.
    const TPoint End = Ends[I];
    FUZZ_CHECK(Axis.Len == 2, "axis " + std::to_string(I));
    TPathReader Reader(Axis);
    double X = 1;
    double Y = 1;
    Reader.Next()->GetEndPoint(X, Y);
    FUZZ_CHECK(X == 0 && Y == 0, "axis " + std::to_string(I));
    Reader.Next()->GetEndPoint(X, Y);
    FUZZ_CHECK(X == static_cast<double>(End.X) && Y == static_cast<double>(End.Y),
               "axis " + std::to_string(I) + " to " + Describe(Span));
  }
}

// A built chart against the plain walks of its strings (AWalks[k] for walk k, empty optional
// for a frame not shown), traced in order into bounds of their own from zero.
void CheckChart(TWalkChart& AChart, const std::array<std::optional<TPlainWalk>, 3>& AWalks,
                const std::array<std::int32_t, 3>& APens, const TChartSettings& ASettings,
                const TPicRect& AStart, const TPicRect& ANewStart) {
  const TvVectorialPage& Page = *AChart.Document().GetCurrentPageAsVectorial();
  TPicRect Running;
  std::int32_t Entity = 0;
  // The chart holds the walks shown, in order, each on its own path.
  std::size_t Next = 0;
  for (std::size_t K = 0; K < AWalks.size(); ++K) {
    if (!AWalks[K]) {
      continue;
    }
    FUZZ_CHECK(Next < AChart.Walks().size(), "walk " + std::to_string(K));
    FUZZ_CHECK(AChart.Walks()[Next].Entity == Entity, "entity of walk " + std::to_string(K));
    const TBranchResult* Result = &AChart.Walks()[Next].Traced;
    const TPlainWalk& Walk = *AWalks[K];
    FUZZ_CHECK(Result->Walked.Offset == Walk.Offset &&
                   Result->Walked.Count == Walk.Points.size() - 1,
               "window of walk " + std::to_string(K));
    Running = Enclosing(Running, Walk.Own);
    FUZZ_CHECK(Result->PicRectAfter == Running,
               Describe(Result->PicRectAfter) + " for " + Describe(Running));
    FUZZ_CHECK(AChart.BoundsAfterWalk(Next++, AStart) == Enclosing(AStart, Running),
               Describe(Running));
    const TPath& Path = PathAt(Page, Entity++);
    FUZZ_CHECK(Path.Pen.Width == APens[K], "pen of walk " + std::to_string(K));
    CheckPathPoints(Path, Walk.Points);
  }
  FUZZ_CHECK(Next == AChart.Walks().size(), "walks of the chart");
  FUZZ_CHECK(AChart.Magnitude() == ASettings.Magnitude, "magnitude");
  FUZZ_CHECK(AChart.Extent() == Running, Describe(AChart.Extent()) + " for " + Describe(Running));
  FUZZ_CHECK(AChart.AxesSpan() == Enclosing(AStart, Running), Describe(AChart.AxesSpan()));
  FUZZ_CHECK(AChart.AxesSpanFrom(AStart), Describe(AStart));
  CheckAxes(AChart, Entity);

  // Spanning the axes from other bounds replaces them, and only when their span changes.
  const TPicRect Before = AChart.AxesSpan();
  const bool Changed = AChart.SpanAxesFrom(ANewStart);
  FUZZ_CHECK(AChart.AxesSpan() == Enclosing(ANewStart, Running), Describe(AChart.AxesSpan()));
  FUZZ_CHECK(Changed == !(AChart.AxesSpan() == Before), Describe(ANewStart));
  CheckAxes(AChart, Entity);
}

// The extremes of one plain walk at scale 1: the first letter after which a value lies strictly
// beyond every earlier one, as a whole-sequence number.
TWalkExtremes PlainExtremes(const std::string& AName, const TPlainWalk& AWalk, int AFrame) {
  TWalkExtremes Row;
  Row.Walk = AName;
  Row.Letters = static_cast<std::int64_t>(AWalk.Points.size() - 1);
  Row.EndX = AWalk.Points.back().X;
  Row.EndY = AWalk.Points.back().Y;
  for (std::size_t I = 1; I < AWalk.Points.size(); ++I) {
    const TPoint& P = AWalk.Points[I];
    const std::int64_t At =
        WholeLetterNumber(AFrame, static_cast<std::int64_t>(AWalk.Offset + I - 1));
    if (P.X < Row.MinX.Value) {
      Row.MinX = {P.X, At};
    }
    if (P.X > Row.MaxX.Value) {
      Row.MaxX = {P.X, At};
    }
    if (P.Y < Row.MinY.Value) {
      Row.MinY = {P.Y, At};
    }
    if (P.Y > Row.MaxY.Value) {
      Row.MaxY = {P.Y, At};
    }
  }
  return Row;
}

std::string DescribeRow(const TWalkExtremes& ARow) {
  return ExtremesTable({ARow}, {});
}

void CheckExtremes(const std::vector<TWalkExtremes>& ARows,
                   const std::vector<TWalkExtremes>& AExpected) {
  FUZZ_CHECK(ARows.size() == AExpected.size(), std::to_string(ARows.size()) + " rows");
  for (std::size_t I = 0; I < ARows.size(); ++I) {
    FUZZ_CHECK(ARows[I] == AExpected[I],
               DescribeRow(ARows[I]) + "expected\n" + DescribeRow(AExpected[I]));
  }
  // The table: a header line, then a line per row of twelve tab-separated fields.
  const std::string Table = ExtremesTable(ARows, {});
  FUZZ_CHECK(Table.starts_with("walk\tletters\tend_x\tend_y\tmin_x\tmin_x_at\tmax_x\tmax_x_at\t"
                               "min_y\tmin_y_at\tmax_y\tmax_y_at\n"),
             Table);
  FUZZ_CHECK(static_cast<std::size_t>(std::count(Table.begin(), Table.end(), '\n')) ==
                 ARows.size() + 1,
             Table);
  FUZZ_CHECK(static_cast<std::size_t>(std::count(Table.begin(), Table.end(), '\t')) ==
                 11 * (ARows.size() + 1),
             Table);
}

// The rows of the walk data of one plain walk at scale 1.
void AppendPlainWalkData(std::string& AText, const std::string& AName, const TPlainWalk& AWalk,
                         int AFrame, std::uint64_t AEvery) {
  const std::uint64_t Every = std::max<std::uint64_t>(AEvery, 1);
  AText += AName + "\t0\t0\t0\n";
  const std::size_t Count = AWalk.Points.size() - 1;
  for (std::size_t I = 1; I <= Count; ++I) {
    if (I % Every == 0 || I == Count) {
      AText += AName + "\t" +
               std::to_string(
                   WholeLetterNumber(AFrame, static_cast<std::int64_t>(AWalk.Offset + I - 1))) +
               "\t" + std::to_string(AWalk.Points[I].X) + "\t" + std::to_string(AWalk.Points[I].Y) +
               "\n";
    }
  }
}

// A scale: mostly 1 to 100, sometimes one of the limits a caller might hand over.
std::int32_t TakeScale(TFuzzBytes& ABytes) {
  const std::uint8_t Kind = ABytes.Byte();
  static constexpr std::array<std::int32_t, 8> Limits{0,
                                                      -1,
                                                      -100,
                                                      101,
                                                      32767,
                                                      std::numeric_limits<std::int32_t>::max(),
                                                      std::numeric_limits<std::int32_t>::min(),
                                                      1};
  if (Kind >= 248) {
    return Limits[Kind - 248];
  }
  return 1 + Kind % 100;
}

// A Position or Length: mostly near the letters' range, sometimes a limit or any 32-bit value.
std::int32_t TakeSetting(TFuzzBytes& ABytes, std::int64_t ALetters) {
  const std::uint8_t Kind = ABytes.Byte();
  const auto Near = ABytes.Integer<std::uint16_t>();
  static constexpr std::array<std::int32_t, 8> Limits{0,
                                                      1,
                                                      -1,
                                                      32000,
                                                      10000,
                                                      std::numeric_limits<std::int32_t>::max(),
                                                      std::numeric_limits<std::int32_t>::min(),
                                                      std::numeric_limits<std::int32_t>::max() - 1};
  if (Kind < 160) {
    return static_cast<std::int32_t>(Near % (ALetters / 3 + 4));
  }
  if (Kind < 200) {
    return static_cast<std::int32_t>(Near % (ALetters + 4)) - 2;
  }
  if (Kind < 240) {
    return Limits[Kind % Limits.size()];
  }
  // Any 32-bit value: the two bytes as the high half, the low one from the kind.
  return static_cast<std::int32_t>((std::uint32_t{Near} << 16) | Kind);
}

TPicRect TakeStart(TFuzzBytes& ABytes) {
  TPicRect Start;
  const int Shift = ABytes.Small(0, 40);
  Start.XMin = -static_cast<std::int64_t>(ABytes.Byte()) << Shift;
  Start.XMax = static_cast<std::int64_t>(ABytes.Byte()) << Shift;
  Start.YMin = -static_cast<std::int64_t>(ABytes.Byte()) << Shift;
  Start.YMax = static_cast<std::int64_t>(ABytes.Byte()) << Shift;
  return Start;
}

// The skew table of ALine taken as one sequence line, windows of AWindow positions every AStep,
// against a count letter by letter over its positions (A to Z, a to z): windows start while half
// a window is left (the first always), and a remainder of less than half a window after the last
// joins it.
void CheckSkew(std::string_view ALine, std::uint64_t AWindow, std::uint64_t AStep) {
  TLetterPositions Positions;
  Positions.AddLine(ALine);
  std::string Walked;
  std::string Letters;
  for (const char Byte : ALine) {
    Walked += NUC.Contains(Byte) ? std::string(1, Byte) : "";
    const char Upper = static_cast<char>(Byte & ~0x20);
    Letters += Upper >= 'A' && Upper <= 'Z' ? std::string(1, Upper == 'U' ? 'T' : Upper) : "";
  }
  const std::vector<TSkewRow> Table = SkewTable(TSkewCounts(Walked, Positions), {AWindow, AStep});
  std::size_t Row = 0;
  double CumulativeGc = 0;
  const std::uint64_t Size = Letters.size();
  for (std::uint64_t Start = 1; Start <= Size && (Start == 1 || 2 * (Size - Start + 1) >= AWindow);
       Start += AStep, ++Row) {
    FUZZ_CHECK(Row < Table.size(), "skew: too few windows");
    const bool LastWindow = Start + AStep > Size || 2 * (Size - Start - AStep + 1) < AWindow;
    const std::uint64_t End = std::min(Start + AWindow - 1, Size);
    const std::string_view Window = std::string_view(Letters).substr(
        Start - 1, (LastWindow && 2 * (Size - End) < AWindow ? Size : End) - Start + 1);
    const auto Count = [Window](char ALetter) {
      return static_cast<std::uint64_t>(std::count(Window.begin(), Window.end(), ALetter));
    };
    const TNucleotideCounts Counts{Count('G'), Count('C'), Count('A'), Count('T')};
    const TSkewRow& Got = Table[Row];
    FUZZ_CHECK(Got.Start == Start && Got.End == Start + Window.size() - 1 && Got.Counts == Counts,
               "skew window " + std::to_string(Row));
    const std::uint64_t GC = Counts.G + Counts.C;
    const double GcSkew = GC == 0 ? 0.0 : (double(Counts.G) - double(Counts.C)) / double(GC);
    CumulativeGc += GcSkew;
    FUZZ_CHECK(Got.GcSkew == GcSkew && Got.CumulativeGcSkew == CumulativeGc,
               "skew of window " + std::to_string(Row));
  }
  FUZZ_CHECK(Row == Table.size(), "skew: too many windows");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  TFuzzBytes Bytes(AData, ASize);
  const std::uint8_t Flags = Bytes.Byte();
  TChartSettings Settings;
  Settings.Magnitude = (Flags & 1) != 0 ? mgEqual : mgNatural;
  Settings.FramesShown = {(Flags & 2) != 0, (Flags & 4) != 0, (Flags & 8) != 0};
  const std::int32_t XScale = TakeScale(Bytes);
  const std::int32_t YScale = (Flags & 16) != 0 ? TakeScale(Bytes) : XScale;
  const std::int64_t Letters = static_cast<std::int64_t>(ASize);
  Settings.Position = TakeSetting(Bytes, Letters);
  Settings.Length = TakeSetting(Bytes, Letters);
  const TPicRect Start = TakeStart(Bytes);
  const TPicRect NewStart = TakeStart(Bytes);
  const std::uint64_t Every = Bytes.Byte();
  // Raw bytes (a few of them letters), or every byte turned into a letter or a non-letter.
  std::string Whole(Bytes.Rest());
  if ((Flags & 32) != 0) {
    static constexpr std::string_view Alphabet = "ACGTACGTacgtUuN-";
    for (char& Byte : Whole) {
      Byte = Alphabet[static_cast<unsigned char>(Byte) % Alphabet.size()];
    }
  }
  const TFrameStrings FrameStrings = DealFrames(Whole);
  const std::array<std::string_view, 3> Frames{FrameStrings[0], FrameStrings[1], FrameStrings[2]};

  // The three-frame chart.
  std::array<std::optional<TPlainWalk>, 3> FrameWalks;
  std::vector<TWalkExtremes> FrameRows;
  std::string FrameData = "walk\tletter\tx\ty\n";
  TPicRect Traced;
  TPicRect PlainTraced;
  for (std::size_t F = 0; F < 3; ++F) {
    if (!Settings.FramesShown[F]) {
      continue;
    }
    FrameWalks[F] = PlainWalk(Frames[F], Settings, XScale, YScale);
    // TraceBounds widens the bounds as the walk does.
    TraceBounds(Frames[F], Settings, 0, 0, XScale, YScale, Traced);
    PlainTraced = Enclosing(PlainTraced, FrameWalks[F]->Own);
    FUZZ_CHECK(Traced == PlainTraced, Describe(Traced) + " for " + Describe(PlainTraced));
    FUZZ_CHECK(GetWalkWindow(Frames[F], Settings) ==
                   (TWalkWindow{FrameWalks[F]->Offset, FrameWalks[F]->Points.size() - 1}),
               "window");
    if (!Frames[F].empty()) {
      const int Frame = static_cast<int>(F + 1);
      const TPlainWalk Steps = PlainWalk(Frames[F], Settings, 1, 1);
      FrameRows.push_back(PlainExtremes(std::to_string(Frame), Steps, Frame));
      AppendPlainWalkData(FrameData, std::to_string(Frame), Steps, Frame, Every);
    }
  }
  TWalkChart Ralvane = DrawMetaRalvane(Frames, Settings, XScale, YScale, Start);
  CheckChart(Ralvane, FrameWalks, {1, 2, 3}, Settings, Start, NewStart);
  CheckExtremes(RalvaneExtremes(Frames, Settings), FrameRows);
  std::ostringstream FrameTable;
  WriteRalvaneWalkData(FrameTable, Frames, Settings, Every, {});
  FUZZ_CHECK(FrameTable.str() == FrameData, FrameTable.str() + "expected\n" + FrameData);

  // The whole-sequence chart.
  const std::array<std::optional<TPlainWalk>, 3> WholeWalks{
      PlainWalk(Whole, Settings, XScale, YScale), std::nullopt, std::nullopt};
  TWalkChart Selvane = DrawMetaSelvane(Whole, Settings, XScale, YScale, Start);
  CheckChart(Selvane, WholeWalks, {2, 0, 0}, Settings, Start, NewStart);
  std::vector<TWalkExtremes> WholeRows;
  std::string WholeData = "walk\tletter\tx\ty\n";
  if (!Whole.empty()) {
    const TPlainWalk Steps = PlainWalk(Whole, Settings, 1, 1);
    WholeRows.push_back(PlainExtremes("whole", Steps, 0));
    AppendPlainWalkData(WholeData, "whole", Steps, 0, Every);
  }
  CheckExtremes(SelvaneExtremes(Whole, Settings), WholeRows);
  std::ostringstream WholeTable;
  WriteSelvaneWalkData(WholeTable, Whole, Settings, Every, {});
  FUZZ_CHECK(WholeTable.str() == WholeData, WholeTable.str() + "expected\n" + WholeData);
  CheckSkew(Whole, 1 + Every % 67, 1 + (Flags >> 6) * 21 + Every % 23);
  return 0;
}
