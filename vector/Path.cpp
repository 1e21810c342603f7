#include "vector/Path.h"

#include "vector/CanvasMapping.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using TSurfacePolygons = std::vector<std::vector<TvSurfacePoint>>;

constexpr int BezierSteps = 16;

// Cuts a chain into polygons of mapped end points; a new one starts at every move-to that
// is not the first segment. Walks the links directly, so no reading cursor moves.
TSurfacePolygons CollectSubPolygons(const TPathSegment* AFirst, const TvCanvasMapping& AMap) {
  TSurfacePolygons Polygons;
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
};

TPath::~TPath() {
  FreeSegments();
}

void TPath::FreeSegments() noexcept {
  TPathSegment* Segment = Points;
  while (Segment != nullptr) {
    TPathSegment* Next = Segment->Next;
    if (Segment->FInPathStorage) {
      Segment->~TPathSegment();
    } else {
      delete Segment;
    }
    Segment = Next;
  }
  FStorage.Release();
  Points = nullptr;
  PointsEnd = nullptr;
  CurPoint = nullptr;
  Len = 0;
  ResetRenderIndex();
}

void TPath::ResetRenderIndex() noexcept {
  FRenderChunks.clear();
  FIndexedLen = 0;
  FIndexedEnd = nullptr;
  FIndexEndX = 0;
  FIndexEndY = 0;
}

void TPath::InvalidateRenderIndex() {
  ResetRenderIndex();
  // Reserving first means that indexing itself allocates nothing, so running out of memory
  // leaves the index empty rather than half built.
  FRenderChunks.reserve(static_cast<std::size_t>(Len / RenderChunkSize) + 1);
  std::int32_t Count = 0;
  for (TPathSegment* Segment = Points; Segment != nullptr && Count < Len;
       Segment = Segment->Next, ++Count) {
    IndexSegment(Segment);
  }
}

void TPath::IndexSegment(TPathSegment* ASegment) {
  double X = 0;
  double Y = 0;
  const bool HasPoint = ASegment->GetEndPoint(X, Y);
  const bool IsLine =
      HasPoint && (ASegment->SegmentType == st2DLine || ASegment->SegmentType == st3DLine);
  if (FIndexedLen % RenderChunkSize == 0) {
    // A run's box starts with the point its first line starts from.
    FRenderChunks.push_back(
        {ASegment, 0, true, FIndexEndX, FIndexEndX, FIndexEndY, FIndexEndY, 0, 0});
  }
  TRenderChunk& Chunk = FRenderChunks.back();
  Chunk.Last = ASegment;
  ++Chunk.Count;
  Chunk.OnlyLines = Chunk.OnlyLines && IsLine;
  // The renderer moves its drawing point to the end of every segment of a known kind.
  if (HasPoint && ASegment->SegmentType <= st2DEllipticalArc) {
    FIndexEndX = X;
    FIndexEndY = Y;
    Chunk.MinX = std::min(Chunk.MinX, X);
    Chunk.MaxX = std::max(Chunk.MaxX, X);
    Chunk.MinY = std::min(Chunk.MinY, Y);
    Chunk.MaxY = std::max(Chunk.MaxY, Y);
  }
  Chunk.EndX = FIndexEndX;
  Chunk.EndY = FIndexEndY;
  FIndexedEnd = ASegment;
  ++FIndexedLen;
}

void TPath::Clear() {
  FreeSegments();
  TvEntity::Clear();
}

void TPath::Assign(const TPath& APath) {
  Len = APath.Len;
  Points = APath.Points;
  PointsEnd = APath.PointsEnd;
  CurPoint = APath.CurPoint;
  Pen = APath.Pen;
  Brush = APath.Brush;
  ClipPath = APath.ClipPath;
  ClipMode = APath.ClipMode;
  if (this == &APath || RenderIndexMatchesChain()) {
    return;
  }
  if (APath.RenderIndexMatchesChain()) {
    FRenderChunks = APath.FRenderChunks;
    FIndexedLen = APath.FIndexedLen;
    FIndexedEnd = APath.FIndexedEnd;
    FIndexEndX = APath.FIndexEndX;
    FIndexEndY = APath.FIndexEndY;
  } else {
    InvalidateRenderIndex();
  }
}

void TPath::AppendSegment(TPathSegment* ASegment) {
  if (Len == std::numeric_limits<std::int32_t>::max()) {
    throw EvVectorialError("TPath.AppendSegment: Too many segments in one path");
  }
  const bool Indexed = RenderIndexMatchesChain();
  if (PointsEnd != nullptr) {
    PointsEnd->Next = ASegment;
    ASegment->Previous = PointsEnd;
  } else {
    Points = ASegment;
  }
  PointsEnd = ASegment;
  ++Len;
  if (Indexed) {
    IndexSegment(ASegment);
  }
}

void TPath::TakeSegmentsFrom(TPath& APath) {
  FStorage = std::move(APath.FStorage);
  FRenderChunks = std::move(APath.FRenderChunks);
  FIndexedLen = APath.FIndexedLen;
  FIndexedEnd = APath.FIndexedEnd;
  FIndexEndX = APath.FIndexEndX;
  FIndexEndY = APath.FIndexEndY;
  APath.ResetRenderIndex();
}

void TPath::DetachSegments() {
  Points = nullptr;
  PointsEnd = nullptr;
  CurPoint = nullptr;
  Len = 0;
  ResetRenderIndex();
}

void TPath::CalculateBoundingBox(double& ALeft, double& ABottom, double& ARight,
                                 double& ATop) const {
  for (const TPathSegment* Segment = Points; Segment != nullptr; Segment = Segment->Next) {
    Segment->CalculateBoundingBox(ALeft, ABottom, ARight, ATop);
  }
}

void TPath::Move(double ADeltaX, double ADeltaY) {
  for (TPathSegment* Segment = Points; Segment != nullptr; Segment = Segment->Next) {
    Segment->Move(ADeltaX, ADeltaY);
  }
  InvalidateRenderIndex();
}

void TPath::MoveSubpart(double ADeltaX, double ADeltaY, int ASubpart) {
  int Index = 0;
  for (TPathSegment* Segment = Points; Segment != nullptr; Segment = Segment->Next, ++Index) {
    if (Index == ASubpart) {
      Segment->Move(ADeltaX, ADeltaY);
      FCurrentMoveSubPartIndex = ASubpart;
      FCurrentMoveSubPartSegment = Segment;
      InvalidateRenderIndex();
      return;
    }
  }
}

int TPath::GetSubpartCount() const {
  return Len;
}

void TPath::Rotate(double AAngle, double ABaseX, double ABaseY) {
  for (TPathSegment* Segment = Points; Segment != nullptr; Segment = Segment->Next) {
    Segment->Rotate(AAngle, ABaseX, ABaseY);
  }
  InvalidateRenderIndex();
}

std::string TPath::GenerateDebugTree() const {
  return "Path " + Name + " segments=" + std::to_string(Len);
}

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
    ADest.PushClipRegion(CollectSubPolygons(ClipPath->Points, Map), ClipMode);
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
  // The render's own reading cursor: the next segment to draw. Len segments are drawn at most.
  const TPathSegment* Segment = Points;
  TvSurfaceArea Area;
  if (!ADest.GetVisibleArea(Area) || Len <= RenderChunkSize || !RenderIndexMatchesChain()) {
    for (std::int32_t I = 0; I < Len && Segment != nullptr; ++I, Segment = Segment->Next) {
      DrawSegment(ADest, *Segment, State);
    }
    return;
  }

  // How far beyond its box a run's lines may colour pixels: the pen, its square caps and
  // the rounding of the end points.
  const double Reach = static_cast<double>(SurfacePenWidth(Pen.Width, AMulX)) + 3;
  const auto Outside = [Reach](double ALow, double AHigh, double AMul, std::int32_t AOffset,
                               std::int32_t AFirst, std::int32_t AEnd) {
    const double A = ALow * AMul + AOffset;
    const double B = AHigh * AMul + AOffset;
    return std::max(A, B) + Reach < AFirst || std::min(A, B) - Reach >= AEnd;
  };
  // The last segment of the runs passed over since the last drawn one, or null. Its successor is
  // looked up only when a run is drawn, so that passing over a run touches no segment.
  const TPathSegment* Passed = nullptr;
  for (const TRenderChunk& Chunk : FRenderChunks) {
    if (Chunk.OnlyLines &&
        (Outside(Chunk.MinX, Chunk.MaxX, AMulX, ADestX, Area.Left, Area.Right) ||
         Outside(Chunk.MinY, Chunk.MaxY, AMulY, ADestY, Area.Top, Area.Bottom))) {
      // None of these lines can show: the drawing point and the pen position move past them.
      Passed = Chunk.Last;
      State.PosX = Chunk.EndX;
      State.PosY = Chunk.EndY;
      State.PosCanvasX = Map.CoordToCanvasX(Chunk.EndX);
      State.PosCanvasY = Map.CoordToCanvasY(Chunk.EndY);
      ADest.MoveTo(State.PosCanvasX, State.PosCanvasY);
      continue;
    }
    if (Passed != nullptr) {
      Segment = Passed->Next;
      Passed = nullptr;
    }
    for (std::int32_t I = 0; I < Chunk.Count; ++I, Segment = Segment->Next) {
      DrawSegment(ADest, *Segment, State);
    }
  }
}

void TPath::DrawSegment(TvDrawingSurface& ADest, const TPathSegment& ASegment,
                        TRenderState& AState) const {
  const TvCanvasMapping& Map = AState.Map;
  double X = 0;
  double Y = 0;
  if (!ASegment.GetEndPoint(X, Y)) {
    return;
  }
  switch (ASegment.SegmentType) {
  case stMoveTo:
    ADest.MoveTo(Map.CoordToCanvasX(X), Map.CoordToCanvasY(Y));
    break;
  case st2DLine:
  case st3DLine: {
    const std::int32_t CanvasX = Map.CoordToCanvasX(X);
    const std::int32_t CanvasY = Map.CoordToCanvasY(Y);
    ADest.Line(AState.PosCanvasX, AState.PosCanvasY, CanvasX, CanvasY);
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
  for (const std::vector<TvSurfacePoint>& Polygon : CollectSubPolygons(Points, Map)) {
    ADest.Polygon(Polygon);
  }
}
