// Drawing a TPath onto a surface: its fill, its clip region and its segments, with the render
// index to pass over runs that cannot show or that land on one pixel.
#include "vector/Path.h"

#include "vector/CanvasMapping.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace {

using TSurfacePolygons = std::vector<std::vector<TvSurfacePoint>>;

constexpr int BezierSteps = 16;

// Cuts a path into polygons of mapped end points; a new one starts at every move-to that is
// not the first segment, so compact points make one polygon. Reads the points or walks the
// links directly, so no reading cursor moves.
TSurfacePolygons CollectSubPolygons(const TPath& APath, const TvCanvasMapping& AMap) {
  TSurfacePolygons Polygons;
  if (const TCompactPoints* Compact = APath.CompactPoints()) {
    if (APath.Len <= 0) {
      return Polygons;
    }
    std::vector<TvSurfacePoint>& Polygon = Polygons.emplace_back();
    Polygon.reserve(static_cast<std::size_t>(APath.Len));
    const auto Add = [&Polygon, &AMap](std::int64_t AX, std::int64_t AY) {
      Polygon.push_back({AMap.CoordToCanvasX(static_cast<double>(AX)),
                         AMap.CoordToCanvasY(static_cast<double>(AY))});
    };
    std::int64_t X = Compact->FirstX();
    std::int64_t Y = Compact->FirstY();
    Add(X, Y);
    Compact->Walk(1, static_cast<std::size_t>(APath.Len), X, Y, Add);
    return Polygons;
  }
  const TPathSegment* AFirst = APath.Points;
  for (const TPathSegment* Segment = AFirst; Segment != nullptr; Segment = Segment->Next) {
    if (Polygons.empty() || (Segment->SegmentType == stMoveTo && Segment != AFirst)) {
      Polygons.emplace_back();
    }
    double X = 0;
    double Y = 0;
    if (Segment->GetEndPoint(X, Y)) {
      Polygons.back().push_back({AMap.CoordToCanvasX(X), AMap.CoordToCanvasY(Y)});
    }
  }
  return Polygons;
}

// The cubic curve from P0 through the control points P1, P2 to P3, as a list of points.
std::vector<TvSurfacePoint> FlattenBezier(const std::array<double, 8>& AP,
                                          const TvCanvasMapping& AMap) {
  std::vector<TvSurfacePoint> Points;
  Points.reserve(BezierSteps + 1);
  for (int I = 0; I <= BezierSteps; ++I) {
    const double T = static_cast<double>(I) / BezierSteps;
    const double U = 1 - T;
    const double B0 = U * U * U;
    const double B1 = 3 * U * U * T;
    const double B2 = 3 * U * T * T;
    const double B3 = T * T * T;
    const double X = B0 * AP[0] + B1 * AP[2] + B2 * AP[4] + B3 * AP[6];
    const double Y = B0 * AP[1] + B1 * AP[3] + B2 * AP[5] + B3 * AP[7];
    Points.push_back({AMap.CoordToCanvasX(X), AMap.CoordToCanvasY(Y)});
  }
  return Points;
}

// Pen width in pixels for a path: the path's width times AMulX, at least 1, and capped at
// 2 or 5 for the thin widths so that thin walks stay thin when a chart is magnified.
std::int32_t SurfacePenWidth(std::int32_t APenWidth, double AMulX) {
  std::int32_t Width = RoundToSurface(static_cast<double>(APenWidth) * AMulX);
  Width = std::max(Width, 1);
  if (APenWidth <= 2 && Width > 2) {
    Width = 2;
  }
  if (APenWidth <= 5 && Width > 5) {
    Width = 5;
  }
  return Width;
}

// Whether a run with this box, drawn with a pen reaching AReach pixels beyond it, cannot
// colour any pixel of AArea.
bool RunOutside(double AMinX, double AMaxX, double AMinY, double AMaxY, const TvCanvasMapping& AMap,
                const TvSurfaceArea& AArea, double AReach) {
  const auto Outside = [AReach](double ALow, double AHigh, double AMul, std::int32_t AOffset,
                                std::int32_t AFirst, std::int32_t AEnd) {
    const double A = ALow * AMul + AOffset;
    const double B = AHigh * AMul + AOffset;
    return std::max(A, B) + AReach < AFirst || std::min(A, B) - AReach >= AEnd;
  };
  return Outside(AMinX, AMaxX, AMap.MulX, AMap.DestX, AArea.Left, AArea.Right) ||
         Outside(AMinY, AMaxY, AMap.MulY, AMap.DestY, AArea.Top, AArea.Bottom);
}

// The pixel of a whole-number coordinate along one axis, remembering the span of coordinates
// that land on the last pixel found, so that a walk shrunk far (many steps to a pixel) maps
// most of its points with two comparisons. The mapping rounds a product and a sum, both
// monotonic, so every coordinate between two that land on one pixel lands there too.
class TAxisPixels {
public:
  TAxisPixels(double AMul, std::int32_t ADest) : FMul(AMul), FDest(ADest) {}

  std::int32_t Of(std::int64_t ACoord) {
    if (ACoord >= FLow && ACoord <= FHigh) [[likely]] {
      return FPixel;
    }
    // A walk near a pixel's edge goes back and forth over it: the span before is kept too.
    std::swap(FLow, FOtherLow);
    std::swap(FHigh, FOtherHigh);
    std::swap(FPixel, FOtherPixel);
    if (ACoord >= FLow && ACoord <= FHigh) {
      return FPixel;
    }
    return Find(ACoord);
  }

  // The span of coordinates remembered to land on the pixel last found.
  std::int64_t Low() const noexcept { return FLow; }
  std::int64_t High() const noexcept { return FHigh; }

private:
  // The pixel of ACoord, which lies outside the span remembered; remembers its span.
  [[gnu::noinline]] std::int32_t Find(std::int64_t ACoord) {
    FPixel = Map(ACoord);
    FLow = ACoord;
    FHigh = ACoord;
    // The span the inverse mapping gives, kept only where its ends land on the pixel.
    const double Coord = static_cast<double>(ACoord);
    const double A = (FPixel - 0.5 - FDest) / FMul;
    const double B = (FPixel + 0.5 - FDest) / FMul;
    constexpr double Reach = 1e12;
    if (std::isfinite(A) && std::isfinite(B) && std::abs(Coord) < Reach) {
      const auto Low =
          static_cast<std::int64_t>(std::floor(std::clamp(std::min(A, B), Coord - Reach, Coord)));
      const auto High =
          static_cast<std::int64_t>(std::ceil(std::clamp(std::max(A, B), Coord, Coord + Reach)));
      FLow = Narrow(Low + 1, ACoord, -1);
      FHigh = Narrow(High - 1, ACoord, 1);
    }
    return FPixel;
  }

  std::int32_t Map(std::int64_t ACoord) const {
    return RoundToSurface(static_cast<double>(ACoord) * FMul + FDest);
  }
  // AEnd, one coordinate inside the inverse mapping's bound on the side ASide, if it lands on
  // the pixel (then one more outwards is tried); else ACoord alone.
  std::int64_t Narrow(std::int64_t AEnd, std::int64_t ACoord, int ASide) const {
    if ((AEnd - ACoord) * ASide < 0 || Map(AEnd) != FPixel) {
      return ACoord;
    }
    return Map(AEnd + ASide) == FPixel ? AEnd + ASide : AEnd;
  }

  double FMul;
  std::int32_t FDest;
  std::int64_t FLow = 1;
  std::int64_t FHigh = 0;
  std::int32_t FPixel = 0;
  std::int64_t FOtherLow = 1;
  std::int64_t FOtherHigh = 0;
  std::int32_t FOtherPixel = 0;
};

// Below this many pixels to a coordinate unit, points are mapped through TAxisPixels.
constexpr double FarMul = 1.0 / 8;

} // namespace

// The drawing point of a render, in drawing units and mapped, so that each line maps only
// its new end.
struct TPath::TRenderState {
  TvCanvasMapping Map;
  TvRenderInfo RenderInfo;
  double PosX;
  double PosY;
  std::int32_t PosCanvasX;
  std::int32_t PosCanvasY;

  // On a surface that merges lines within a pixel, the last few lines handed to it since the
  // pen last may have changed; a line among them is left out, as drawing it again would change
  // nothing. A walk shrunk far goes back and forth over a pixel's edge with the same few lines.
  struct TRecentLine {
    std::int32_t X1, Y1, X2, Y2;
  };
  static constexpr std::size_t RecentCount = 8;
  bool Merge = false;
  bool PenBehind = false; // a line was left out, so the surface's pen position lags
  std::size_t RecentNext = 0;
  std::array<TRecentLine, RecentCount> Recent{};
  std::size_t RecentUsed = 0;

  void ForgetRecent() noexcept {
    RecentUsed = 0;
    RecentNext = 0;
  }
  // Whether the line last handed over (or found among the recent ones) is the zero-length line
  // on the pixel (AX, AY).
  bool LastWasDotAt(std::int32_t AX, std::int32_t AY) const noexcept {
    if (RecentUsed == 0) {
      return false;
    }
    const TRecentLine& Line = Recent[(RecentNext + RecentCount - 1) % RecentCount];
    return Line.X1 == AX && Line.Y1 == AY && Line.X2 == AX && Line.Y2 == AY;
  }
  // Whether the zero-length line on the pixel (AX, AY) is one of the recent lines.
  bool HasRecentDotAt(std::int32_t AX, std::int32_t AY) const noexcept {
    for (std::size_t I = 0; I < RecentUsed; ++I) {
      const TRecentLine& Line = Recent[I];
      if (Line.X1 == AX && Line.Y1 == AY && Line.X2 == AX && Line.Y2 == AY) {
        return true;
      }
    }
    return false;
  }
  // Hands the line to ADest unless it is one of the recent ones.
  void DrawLine(TvDrawingSurface& ADest, std::int32_t AX1, std::int32_t AY1, std::int32_t AX2,
                std::int32_t AY2) {
    for (std::size_t I = 0; I < RecentUsed; ++I) {
      const TRecentLine& Line = Recent[I];
      if (Line.X1 == AX1 && Line.Y1 == AY1 && Line.X2 == AX2 && Line.Y2 == AY2) {
        PenBehind = true;
        return;
      }
    }
    ADest.Line(AX1, AY1, AX2, AY2);
    PenBehind = false;
    Recent[RecentNext] = {AX1, AY1, AX2, AY2};
    RecentNext = (RecentNext + 1) % RecentCount;
    RecentUsed = std::max(RecentUsed, RecentNext == 0 ? RecentCount : RecentNext);
  }
};

void TPath::Render(TvDrawingSurface& ADest, TvRenderInfo ARenderInfo, std::int32_t ADestX,
                   std::int32_t ADestY, double AMulX, double AMulY) const {
  const TvCanvasMapping Map{ADestX, ADestY, AMulX, AMulY};

  ADest.SetBrushStyle(bsClear);
  ADest.MoveTo(ADestX, ADestY);
  ADest.SetPenStyle(Pen.Style);
  ADest.SetPenWidth(SurfacePenWidth(Pen.Width, AMulX));
  ADest.SetPenColor(AdjustColorToBackground(Pen.Color, ARenderInfo));
  ADest.SetBrushColor(Brush.Color);

  if (ClipPath != nullptr) {
    ADest.PushClipRegion(CollectSubPolygons(*ClipPath, Map), ClipMode);
  }
  // Restores the clip region however drawing ends.
  struct TClipGuard {
    TvDrawingSurface* Surface;
    ~TClipGuard() {
      if (Surface != nullptr) {
        Surface->PopClipRegion();
      }
    }
  } ClipGuard{ClipPath != nullptr ? &ADest : nullptr};

  RenderInternalPolygon(ADest, ARenderInfo, ADestX, ADestY, AMulX, AMulY);
  ADest.SetPenStyle(Pen.Style);

  TRenderState State{Map, ARenderInfo, 0, 0, Map.CoordToCanvasX(0), Map.CoordToCanvasY(0)};
  TvSurfaceArea Area;
  const bool SkipRuns = ADest.GetVisibleArea(Area) && Len > RenderChunkSize && RenderIndexMatches();
  // How far beyond its box a run's lines may colour pixels: the pen, its square caps and
  // the rounding of the end points.
  const double Reach = static_cast<double>(SurfacePenWidth(Pen.Width, AMulX)) + 3;

  if (FCompact != nullptr) {
    // The point before the next segment to draw.
    std::int64_t X = 0;
    std::int64_t Y = 0;
    if (!SkipRuns) {
      DrawCompact(ADest, State, 0, Len, X, Y);
      return;
    }
    std::int32_t First = 0;
    RenderRuns(
        ADest, State, Area, Reach,
        [&](const TRenderChunk& ARun) {
          X = static_cast<std::int64_t>(ARun.EndX);
          Y = static_cast<std::int64_t>(ARun.EndY);
          First += ARun.Count;
        },
        [&](const TRenderChunk& ARun) {
          DrawCompact(ADest, State, First, First + ARun.Count, X, Y);
          First += ARun.Count;
        });
    return;
  }

  // The render's own reading cursor: the next segment to draw. Len segments are drawn at most.
  const TPathSegment* Segment = Points;
  if (!SkipRuns) {
    for (std::int32_t I = 0; I < Len && Segment != nullptr; ++I, Segment = Segment->Next) {
      DrawSegment(ADest, *Segment, State);
    }
    return;
  }

  // The last segment of the runs passed over since the last drawn one, or null. Its successor is
  // looked up only when a run is drawn, so that passing over a run touches no segment.
  const TPathSegment* Passed = nullptr;
  RenderRuns(
      ADest, State, Area, Reach, [&](const TRenderChunk& ARun) { Passed = ARun.Last; },
      [&](const TRenderChunk& ARun) {
        if (Passed != nullptr) {
          Segment = Passed->Next;
          Passed = nullptr;
        }
        for (std::int32_t I = 0; I < ARun.Count; ++I, Segment = Segment->Next) {
          DrawSegment(ADest, *Segment, State);
        }
      });
}

template <class TPass, class TDraw>
void TPath::RenderRuns(TvDrawingSurface& ADest, TRenderState& AState, const TvSurfaceArea& AArea,
                       double AReach, TPass&& APass, TDraw&& ADraw) const {
  const TvCanvasMapping& Map = AState.Map;
  const bool Merge = ADest.MayMergeLinesWithinPixel();
  AState.Merge = Merge;
  AState.ForgetRecent();
  // Passes over a run or group of plain lines that cannot show, or draws one that lies on a
  // single pixel as one zero-length line there; false for one to draw segment by segment.
  const auto TakeWhole = [&](const TRenderChunk& ARun) {
    if (!ARun.OnlyLines) {
      return false;
    }
    if (RunOutside(ARun.MinX, ARun.MaxX, ARun.MinY, ARun.MaxY, Map, AArea, AReach)) {
      // None of these lines can show: the drawing point and the pen position move past them.
      APass(ARun);
      AState.PosX = ARun.EndX;
      AState.PosY = ARun.EndY;
      AState.PosCanvasX = Map.CoordToCanvasX(ARun.EndX);
      AState.PosCanvasY = Map.CoordToCanvasY(ARun.EndY);
      ADest.MoveTo(AState.PosCanvasX, AState.PosCanvasY);
      AState.PenBehind = false;
      return true;
    }
    if (!Merge) {
      return false;
    }
    // Mapping and rounding never reverse the order of two coordinates, so when both corners of
    // the box land on one pixel, every point of the run does: each of its lines, the first one
    // from the point before the run included, is the zero-length line on that pixel.
    const std::int32_t PixelX = Map.CoordToCanvasX(ARun.MinX);
    const std::int32_t PixelY = Map.CoordToCanvasY(ARun.MinY);
    if (PixelX != Map.CoordToCanvasX(ARun.MaxX) || PixelY != Map.CoordToCanvasY(ARun.MaxY)) {
      return false;
    }
    APass(ARun);
    AState.DrawLine(ADest, PixelX, PixelY, PixelX, PixelY);
    AState.PosX = ARun.EndX;
    AState.PosY = ARun.EndY;
    AState.PosCanvasX = PixelX;
    AState.PosCanvasY = PixelY;
    return true;
  };
  const auto DrawRun = [&](const TRenderChunk& ARun) {
    if (!TakeWhole(ARun)) {
      ADraw(ARun);
    }
  };

  std::size_t Run = 0;
  const std::size_t Runs = FRenderChunks.size();
  if (Merge && RenderGroupsMatch()) {
    // Whole groups first, every one of them complete; the runs after them one by one.
    const std::size_t Groups = (Runs - 1) / RenderGroupSize;
    for (std::size_t Group = 0; Group < Groups; ++Group) {
      if (!TakeWhole(FRenderGroups[Group])) {
        for (std::size_t I = 0; I < RenderGroupSize; ++I) {
          DrawRun(FRenderChunks[Run + I]);
        }
      }
      Run += RenderGroupSize;
    }
  }
  for (; Run < Runs; ++Run) {
    DrawRun(FRenderChunks[Run]);
  }
  if (AState.PenBehind) {
    ADest.MoveTo(AState.PosCanvasX, AState.PosCanvasY);
  }
}

void TPath::DrawCompact(TvDrawingSurface& ADest, TRenderState& AState, std::int32_t AFirst,
                        std::int32_t ALast, std::int64_t& AX, std::int64_t& AY) const {
  if (AFirst >= ALast) {
    return;
  }
  const TCompactPoints& Compact = *FCompact;
  const TvCanvasMapping& Map = AState.Map;
  std::int32_t PosCanvasX = AState.PosCanvasX;
  std::int32_t PosCanvasY = AState.PosCanvasY;
  if (AFirst == 0) {
    // The first segment as the chain's would be drawn: a move-to, or a line from the drawing
    // point the render starts with.
    AX = Compact.FirstX();
    AY = Compact.FirstY();
    const std::int32_t CanvasX = Map.CoordToCanvasX(static_cast<double>(AX));
    const std::int32_t CanvasY = Map.CoordToCanvasY(static_cast<double>(AY));
    if (Compact.FirstType() == stMoveTo) {
      ADest.MoveTo(CanvasX, CanvasY);
    } else {
      ADest.Line(PosCanvasX, PosCanvasY, CanvasX, CanvasY);
    }
    PosCanvasX = CanvasX;
    PosCanvasY = CanvasY;
    AFirst = 1;
  }
  if (AState.Merge && std::abs(Map.MulX) < FarMul && std::abs(Map.MulY) < FarMul) {
    // Shrunk far: most points land on the pixel of the point before, and the zero-length line
    // there was the last one handed over, so it is left out at once.
    TAxisPixels PixelsX(Map.MulX, Map.DestX);
    TAxisPixels PixelsY(Map.MulY, Map.DestY);
    const auto Take = [&](std::int64_t APointX, std::int64_t APointY) {
      const std::int32_t CanvasX = PixelsX.Of(APointX);
      const std::int32_t CanvasY = PixelsY.Of(APointY);
      if (CanvasX != PosCanvasX || CanvasY != PosCanvasY ||
          !AState.LastWasDotAt(CanvasX, CanvasY)) {
        AState.DrawLine(ADest, PosCanvasX, PosCanvasY, CanvasX, CanvasY);
      } else {
        AState.PenBehind = true;
      }
      PosCanvasX = CanvasX;
      PosCanvasY = CanvasY;
    };
    auto Point = static_cast<std::size_t>(AFirst);
    const auto End = static_cast<std::size_t>(ALast);
    while (Point < End) {
      Compact.Walk(Point, Point + 1, AX, AY, Take);
      ++Point;
      // Once the zero-length line on the pixel is among the recent lines, the points after it
      // on the same pixel (within the spans the axes remember for it) hand over nothing: each
      // finds that line last or among the recent ones, and leaves the pen behind.
      if (Point < End && AState.HasRecentDotAt(PosCanvasX, PosCanvasY)) {
        const std::size_t Same = Compact.WalkWithin(Point, End, AX, AY, PixelsX.Low(),
                                                    PixelsX.High(), PixelsY.Low(), PixelsY.High());
        AState.PenBehind = AState.PenBehind || Same > 0;
        Point += Same;
      }
    }
  } else if (AState.Merge) {
    Compact.Walk(static_cast<std::size_t>(AFirst), static_cast<std::size_t>(ALast), AX, AY,
                 [&](std::int64_t APointX, std::int64_t APointY) {
                   const std::int32_t CanvasX = Map.CoordToCanvasX(static_cast<double>(APointX));
                   const std::int32_t CanvasY = Map.CoordToCanvasY(static_cast<double>(APointY));
                   AState.DrawLine(ADest, PosCanvasX, PosCanvasY, CanvasX, CanvasY);
                   PosCanvasX = CanvasX;
                   PosCanvasY = CanvasY;
                 });
  } else {
    Compact.Walk(static_cast<std::size_t>(AFirst), static_cast<std::size_t>(ALast), AX, AY,
                 [&](std::int64_t APointX, std::int64_t APointY) {
                   const std::int32_t CanvasX = Map.CoordToCanvasX(static_cast<double>(APointX));
                   const std::int32_t CanvasY = Map.CoordToCanvasY(static_cast<double>(APointY));
                   ADest.Line(PosCanvasX, PosCanvasY, CanvasX, CanvasY);
                   PosCanvasX = CanvasX;
                   PosCanvasY = CanvasY;
                 });
  }
  AState.PosX = static_cast<double>(AX);
  AState.PosY = static_cast<double>(AY);
  AState.PosCanvasX = PosCanvasX;
  AState.PosCanvasY = PosCanvasY;
}

void TPath::DrawSegment(TvDrawingSurface& ADest, const TPathSegment& ASegment,
                        TRenderState& AState) const {
  const TvCanvasMapping& Map = AState.Map;
  double X = 0;
  double Y = 0;
  if (!ASegment.GetEndPoint(X, Y)) {
    return;
  }
  if (AState.PenBehind && ASegment.SegmentType != st2DLine && ASegment.SegmentType != st3DLine) {
    // The pen goes where the lines left out would have taken it before anything else is drawn.
    ADest.MoveTo(AState.PosCanvasX, AState.PosCanvasY);
    AState.PenBehind = false;
  }
  switch (ASegment.SegmentType) {
  case stMoveTo:
    ADest.MoveTo(Map.CoordToCanvasX(X), Map.CoordToCanvasY(Y));
    break;
  case st2DLine:
  case st3DLine: {
    const std::int32_t CanvasX = Map.CoordToCanvasX(X);
    const std::int32_t CanvasY = Map.CoordToCanvasY(Y);
    if (AState.Merge) {
      AState.DrawLine(ADest, AState.PosCanvasX, AState.PosCanvasY, CanvasX, CanvasY);
    } else {
      ADest.Line(AState.PosCanvasX, AState.PosCanvasY, CanvasX, CanvasY);
    }
    AState.PosX = X;
    AState.PosY = Y;
    AState.PosCanvasX = CanvasX;
    AState.PosCanvasY = CanvasY;
    return;
  }
  case st2DLineWithPen: {
    if (const auto* WithPen = dynamic_cast<const T2DSegmentWithPen*>(&ASegment)) {
      ADest.SetPenColor(AdjustColorToBackground(WithPen->Pen.Color, AState.RenderInfo));
    }
    ADest.Line(AState.PosCanvasX, AState.PosCanvasY, Map.CoordToCanvasX(X), Map.CoordToCanvasY(Y));
    ADest.SetPenColor(Pen.Color);
    break;
  }
  case st2DBezier:
  case st3DBezier: {
    const double PosX = AState.PosX;
    const double PosY = AState.PosY;
    std::array<double, 8> Controls{PosX, PosY, X, Y, X, Y, X, Y};
    if (const auto* Bezier = dynamic_cast<const T2DBezierSegment*>(&ASegment)) {
      Controls = {PosX, PosY, Bezier->X2, Bezier->Y2, Bezier->X3, Bezier->Y3, X, Y};
    } else if (const auto* Bezier3 = dynamic_cast<const T3DBezierSegment*>(&ASegment)) {
      Controls = {PosX, PosY, Bezier3->X2, Bezier3->Y2, Bezier3->X3, Bezier3->Y3, X, Y};
    }
    const std::vector<TvSurfacePoint> Points = FlattenBezier(Controls, Map);
    ADest.SetBrushStyle(Brush.Style);
    if (Points.size() >= 3) {
      ADest.Polygon(Points);
    }
    break;
  }
  case st2DEllipticalArc: {
    ADest.SetBrushStyle(Brush.Style);
    if (const auto* Arc = dynamic_cast<const T2DEllipticalArcSegment*>(&ASegment)) {
      const std::int32_t X1 = Map.CoordToCanvasX(Arc->CX - Arc->RX);
      const std::int32_t X2 = Map.CoordToCanvasX(Arc->CX + Arc->RX);
      const std::int32_t Y1 = Map.CoordToCanvasY(Arc->CY - Arc->RY);
      const std::int32_t Y2 = Map.CoordToCanvasY(Arc->CY + Arc->RY);
      TvSurfacePoint Start{AState.PosCanvasX, AState.PosCanvasY};
      TvSurfacePoint End{Map.CoordToCanvasX(X), Map.CoordToCanvasY(Y)};
      if (Arc->ClockwiseArcFlag) {
        std::swap(Start, End);
      }
      ADest.EllipticalArc(std::min(X1, X2), std::min(Y1, Y2), std::max(X1, X2), std::max(Y1, Y2),
                          Start, End);
    }
    break;
  }
  default:
    return; // an unknown kind leaves the drawing point where it is
  }
  // Every other kind may change the pen colour or fill over lines already drawn.
  AState.ForgetRecent();
  AState.PosX = X;
  AState.PosY = Y;
  AState.PosCanvasX = Map.CoordToCanvasX(X);
  AState.PosCanvasY = Map.CoordToCanvasY(Y);
}

void TPath::RenderInternalPolygon(TvDrawingSurface& ADest, const TvRenderInfo&, std::int32_t ADestX,
                                  std::int32_t ADestY, double AMulX, double AMulY) const {
  if (Brush.Style == bsClear) {
    return;
  }
  ADest.SetBrushStyle(Brush.Style);
  ADest.SetPenStyle(psClear);
  const TvCanvasMapping Map{ADestX, ADestY, AMulX, AMulY};
  for (const std::vector<TvSurfacePoint>& Polygon : CollectSubPolygons(*this, Map)) {
    ADest.Polygon(Polygon);
  }
}
