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
  TSurfacePolygons polygons;
  for (const TPathSegment* segment = AFirst; segment != nullptr; segment = segment->Next) {
    if (polygons.empty() || (segment->SegmentType == stMoveTo && segment != AFirst)) {
      polygons.emplace_back();
    }
    double x = 0;
    double y = 0;
    if (segment->GetEndPoint(x, y)) {
      polygons.back().push_back({AMap.CoordToCanvasX(x), AMap.CoordToCanvasY(y)});
    }
  }
  return polygons;
}

// The cubic curve from P0 through the control points P1, P2 to P3, as a list of points.
std::vector<TvSurfacePoint> FlattenBezier(const std::array<double, 8>& P,
                                          const TvCanvasMapping& AMap) {
  std::vector<TvSurfacePoint> points;
  points.reserve(BezierSteps + 1);
  for (int i = 0; i <= BezierSteps; ++i) {
    const double t = static_cast<double>(i) / BezierSteps;
    const double u = 1 - t;
    const double b0 = u * u * u;
    const double b1 = 3 * u * u * t;
    const double b2 = 3 * u * t * t;
    const double b3 = t * t * t;
    const double x = b0 * P[0] + b1 * P[2] + b2 * P[4] + b3 * P[6];
    const double y = b0 * P[1] + b1 * P[3] + b2 * P[5] + b3 * P[7];
    points.push_back({AMap.CoordToCanvasX(x), AMap.CoordToCanvasY(y)});
  }
  return points;
}

// Pen width in pixels for a path: the path's width times AMulX, at least 1, and capped at
// 2 or 5 for the thin widths so that thin walks stay thin when a chart is magnified.
std::int32_t SurfacePenWidth(std::int32_t APenWidth, double AMulX) {
  std::int32_t width = RoundToSurface(static_cast<double>(APenWidth) * AMulX);
  width = std::max(width, 1);
  if (APenWidth <= 2 && width > 2) {
    width = 2;
  }
  if (APenWidth <= 5 && width > 5) {
    width = 5;
  }
  return width;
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
  TPathSegment* segment = Points;
  while (segment != nullptr) {
    TPathSegment* next = segment->Next;
    if (segment->FInPathStorage) {
      segment->~TPathSegment();
    } else {
      delete segment;
    }
    segment = next;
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
  double x = 0;
  double y = 0;
  const bool hasPoint = ASegment->GetEndPoint(x, y);
  const bool isLine =
      hasPoint && (ASegment->SegmentType == st2DLine || ASegment->SegmentType == st3DLine);
  if (FIndexedLen % RenderChunkSize == 0) {
    // A run's box starts with the point its first line starts from.
    FRenderChunks.push_back(
        {ASegment, 0, true, FIndexEndX, FIndexEndX, FIndexEndY, FIndexEndY, 0, 0});
  }
  TRenderChunk& chunk = FRenderChunks.back();
  chunk.Last = ASegment;
  ++chunk.Count;
  chunk.OnlyLines = chunk.OnlyLines && isLine;
  // The renderer moves its drawing point to the end of every segment of a known kind.
  if (hasPoint && ASegment->SegmentType <= st2DEllipticalArc) {
    FIndexEndX = x;
    FIndexEndY = y;
    chunk.MinX = std::min(chunk.MinX, x);
    chunk.MaxX = std::max(chunk.MaxX, x);
    chunk.MinY = std::min(chunk.MinY, y);
    chunk.MaxY = std::max(chunk.MaxY, y);
  }
  chunk.EndX = FIndexEndX;
  chunk.EndY = FIndexEndY;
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
  for (const TPathSegment* segment = Points; segment != nullptr; segment = segment->Next) {
    segment->CalculateBoundingBox(ALeft, ABottom, ARight, ATop);
  }
}

void TPath::Move(double ADeltaX, double ADeltaY) {
  for (TPathSegment* segment = Points; segment != nullptr; segment = segment->Next) {
    segment->Move(ADeltaX, ADeltaY);
  }
  InvalidateRenderIndex();
}

void TPath::MoveSubpart(double ADeltaX, double ADeltaY, int ASubpart) {
  int index = 0;
  for (TPathSegment* segment = Points; segment != nullptr; segment = segment->Next, ++index) {
    if (index == ASubpart) {
      segment->Move(ADeltaX, ADeltaY);
      FCurrentMoveSubPartIndex = ASubpart;
      FCurrentMoveSubPartSegment = segment;
      InvalidateRenderIndex();
      return;
    }
  }
}

int TPath::GetSubpartCount() const {
  return Len;
}

void TPath::Rotate(double AAngle, double ABaseX, double ABaseY) {
  for (TPathSegment* segment = Points; segment != nullptr; segment = segment->Next) {
    segment->Rotate(AAngle, ABaseX, ABaseY);
  }
  InvalidateRenderIndex();
}

std::string TPath::GenerateDebugTree() const {
  return "Path " + Name + " segments=" + std::to_string(Len);
}

void TPath::Render(TvDrawingSurface& ADest, TvRenderInfo ARenderInfo, std::int32_t ADestX,
                   std::int32_t ADestY, double AMulX, double AMulY) const {
  const TvCanvasMapping map{ADestX, ADestY, AMulX, AMulY};

  ADest.SetBrushStyle(bsClear);
  ADest.MoveTo(ADestX, ADestY);
  ADest.SetPenStyle(Pen.Style);
  ADest.SetPenWidth(SurfacePenWidth(Pen.Width, AMulX));
  ADest.SetPenColor(AdjustColorToBackground(Pen.Color, ARenderInfo));
  ADest.SetBrushColor(Brush.Color);

  if (ClipPath != nullptr) {
    ADest.PushClipRegion(CollectSubPolygons(ClipPath->Points, map), ClipMode);
  }
  // Restores the clip region however drawing ends.
  struct TClipGuard {
    TvDrawingSurface* Surface;
    ~TClipGuard() {
      if (Surface != nullptr) {
        Surface->PopClipRegion();
      }
    }
  } clipGuard{ClipPath != nullptr ? &ADest : nullptr};

  RenderInternalPolygon(ADest, ARenderInfo, ADestX, ADestY, AMulX, AMulY);
  ADest.SetPenStyle(Pen.Style);

  TRenderState state{map, ARenderInfo, 0, 0, map.CoordToCanvasX(0), map.CoordToCanvasY(0)};
  // The render's own reading cursor: the next segment to draw. Len segments are drawn at most.
  const TPathSegment* Segment = Points;
  TvSurfaceArea area;
  if (!ADest.GetVisibleArea(area) || Len <= RenderChunkSize || !RenderIndexMatchesChain()) {
    for (std::int32_t I = 0; I < Len && Segment != nullptr; ++I, Segment = Segment->Next) {
      DrawSegment(ADest, *Segment, state);
    }
    return;
  }

  // How far beyond its box a run's lines may colour pixels: the pen, its square caps and
  // the rounding of the end points.
  const double reach = static_cast<double>(SurfacePenWidth(Pen.Width, AMulX)) + 3;
  const auto outside = [reach](double ALow, double AHigh, double AMul, std::int32_t AOffset,
                               std::int32_t AFirst, std::int32_t AEnd) {
    const double a = ALow * AMul + AOffset;
    const double b = AHigh * AMul + AOffset;
    return std::max(a, b) + reach < AFirst || std::min(a, b) - reach >= AEnd;
  };
  // The last segment of the runs passed over since the last drawn one, or null. Its successor is
  // looked up only when a run is drawn, so that passing over a run touches no segment.
  const TPathSegment* Passed = nullptr;
  for (const TRenderChunk& chunk : FRenderChunks) {
    if (chunk.OnlyLines &&
        (outside(chunk.MinX, chunk.MaxX, AMulX, ADestX, area.Left, area.Right) ||
         outside(chunk.MinY, chunk.MaxY, AMulY, ADestY, area.Top, area.Bottom))) {
      // None of these lines can show: the drawing point and the pen position move past them.
      Passed = chunk.Last;
      state.PosX = chunk.EndX;
      state.PosY = chunk.EndY;
      state.PosCanvasX = map.CoordToCanvasX(chunk.EndX);
      state.PosCanvasY = map.CoordToCanvasY(chunk.EndY);
      ADest.MoveTo(state.PosCanvasX, state.PosCanvasY);
      continue;
    }
    if (Passed != nullptr) {
      Segment = Passed->Next;
      Passed = nullptr;
    }
    for (std::int32_t I = 0; I < chunk.Count; ++I, Segment = Segment->Next) {
      DrawSegment(ADest, *Segment, state);
    }
  }
}

void TPath::DrawSegment(TvDrawingSurface& ADest, const TPathSegment& ASegment,
                        TRenderState& AState) const {
  const TvCanvasMapping& map = AState.Map;
  double x = 0;
  double y = 0;
  if (!ASegment.GetEndPoint(x, y)) {
    return;
  }
  switch (ASegment.SegmentType) {
  case stMoveTo:
    ADest.MoveTo(map.CoordToCanvasX(x), map.CoordToCanvasY(y));
    break;
  case st2DLine:
  case st3DLine: {
    const std::int32_t canvasX = map.CoordToCanvasX(x);
    const std::int32_t canvasY = map.CoordToCanvasY(y);
    ADest.Line(AState.PosCanvasX, AState.PosCanvasY, canvasX, canvasY);
    AState.PosX = x;
    AState.PosY = y;
    AState.PosCanvasX = canvasX;
    AState.PosCanvasY = canvasY;
    return;
  }
  case st2DLineWithPen: {
    if (const auto* withPen = dynamic_cast<const T2DSegmentWithPen*>(&ASegment)) {
      ADest.SetPenColor(AdjustColorToBackground(withPen->Pen.Color, AState.RenderInfo));
    }
    ADest.Line(AState.PosCanvasX, AState.PosCanvasY, map.CoordToCanvasX(x), map.CoordToCanvasY(y));
    ADest.SetPenColor(Pen.Color);
    break;
  }
  case st2DBezier:
  case st3DBezier: {
    const double posX = AState.PosX;
    const double posY = AState.PosY;
    std::array<double, 8> controls{posX, posY, x, y, x, y, x, y};
    if (const auto* bezier = dynamic_cast<const T2DBezierSegment*>(&ASegment)) {
      controls = {posX, posY, bezier->X2, bezier->Y2, bezier->X3, bezier->Y3, x, y};
    } else if (const auto* bezier3 = dynamic_cast<const T3DBezierSegment*>(&ASegment)) {
      controls = {posX, posY, bezier3->X2, bezier3->Y2, bezier3->X3, bezier3->Y3, x, y};
    }
    const std::vector<TvSurfacePoint> points = FlattenBezier(controls, map);
    ADest.SetBrushStyle(Brush.Style);
    if (points.size() >= 3) {
      ADest.Polygon(points);
    }
    break;
  }
  case st2DEllipticalArc: {
    ADest.SetBrushStyle(Brush.Style);
    if (const auto* arc = dynamic_cast<const T2DEllipticalArcSegment*>(&ASegment)) {
      const std::int32_t x1 = map.CoordToCanvasX(arc->CX - arc->RX);
      const std::int32_t x2 = map.CoordToCanvasX(arc->CX + arc->RX);
      const std::int32_t y1 = map.CoordToCanvasY(arc->CY - arc->RY);
      const std::int32_t y2 = map.CoordToCanvasY(arc->CY + arc->RY);
      TvSurfacePoint start{AState.PosCanvasX, AState.PosCanvasY};
      TvSurfacePoint end{map.CoordToCanvasX(x), map.CoordToCanvasY(y)};
      if (arc->ClockwiseArcFlag) {
        std::swap(start, end);
      }
      ADest.EllipticalArc(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2),
                          start, end);
    }
    break;
  }
  default:
    return; // an unknown kind leaves the drawing point where it is
  }
  AState.PosX = x;
  AState.PosY = y;
  AState.PosCanvasX = map.CoordToCanvasX(x);
  AState.PosCanvasY = map.CoordToCanvasY(y);
}

void TPath::RenderInternalPolygon(TvDrawingSurface& ADest, const TvRenderInfo&, std::int32_t ADestX,
                                  std::int32_t ADestY, double AMulX, double AMulY) const {
  if (Brush.Style == bsClear) {
    return;
  }
  ADest.SetBrushStyle(Brush.Style);
  ADest.SetPenStyle(psClear);
  const TvCanvasMapping map{ADestX, ADestY, AMulX, AMulY};
  for (const std::vector<TvSurfacePoint>& polygon : CollectSubPolygons(Points, map)) {
    ADest.Polygon(polygon);
  }
}
