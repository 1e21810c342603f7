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
}

void TPath::AppendSegment(TPathSegment* ASegment) {
  if (Len == std::numeric_limits<std::int32_t>::max()) {
    throw EvVectorialError("TPath.AppendSegment: Too many segments in one path");
  }
  if (PointsEnd != nullptr) {
    PointsEnd->Next = ASegment;
    ASegment->Previous = PointsEnd;
  } else {
    Points = ASegment;
  }
  PointsEnd = ASegment;
  ++Len;
}

void TPath::TakeSegmentsFrom(TPath& APath) {
  FStorage = std::move(APath.FStorage);
}

void TPath::DetachSegments() {
  Points = nullptr;
  PointsEnd = nullptr;
  CurPoint = nullptr;
  Len = 0;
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
}

void TPath::MoveSubpart(double ADeltaX, double ADeltaY, int ASubpart) {
  int index = 0;
  for (TPathSegment* segment = Points; segment != nullptr; segment = segment->Next, ++index) {
    if (index == ASubpart) {
      segment->Move(ADeltaX, ADeltaY);
      FCurrentMoveSubPartIndex = ASubpart;
      FCurrentMoveSubPartSegment = segment;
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
}

std::string TPath::GenerateDebugTree() const {
  return "Path " + Name + " segments=" + std::to_string(Len);
}

void TPath::Render(TvDrawingSurface& ADest, TvRenderInfo ARenderInfo, std::int32_t ADestX,
                   std::int32_t ADestY, double AMulX, double AMulY) {
  const TvCanvasMapping map{ADestX, ADestY, AMulX, AMulY};
  double posX = 0;
  double posY = 0;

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

  // The mapped drawing point, kept so that each line maps only its new end.
  std::int32_t posCanvasX = map.CoordToCanvasX(0);
  std::int32_t posCanvasY = map.CoordToCanvasY(0);
  PrepareForSequentialReading();
  for (std::int32_t i = 0; i < Len; ++i) {
    const TPathSegment* segment = Next();
    if (segment == nullptr) {
      break;
    }
    double x = 0;
    double y = 0;
    if (!segment->GetEndPoint(x, y)) {
      continue;
    }
    switch (segment->SegmentType) {
    case stMoveTo:
      ADest.MoveTo(map.CoordToCanvasX(x), map.CoordToCanvasY(y));
      break;
    case st2DLine:
    case st3DLine: {
      const std::int32_t canvasX = map.CoordToCanvasX(x);
      const std::int32_t canvasY = map.CoordToCanvasY(y);
      ADest.Line(posCanvasX, posCanvasY, canvasX, canvasY);
      posX = x;
      posY = y;
      posCanvasX = canvasX;
      posCanvasY = canvasY;
      continue;
    }
    case st2DLineWithPen: {
      const auto* withPen = dynamic_cast<const T2DSegmentWithPen*>(segment);
      if (withPen != nullptr) {
        ADest.SetPenColor(AdjustColorToBackground(withPen->Pen.Color, ARenderInfo));
      }
      ADest.Line(map.CoordToCanvasX(posX), map.CoordToCanvasY(posY), map.CoordToCanvasX(x),
                 map.CoordToCanvasY(y));
      ADest.SetPenColor(Pen.Color);
      break;
    }
    case st2DBezier:
    case st3DBezier: {
      std::array<double, 8> controls{posX, posY, x, y, x, y, x, y};
      if (const auto* bezier = dynamic_cast<const T2DBezierSegment*>(segment)) {
        controls = {posX, posY, bezier->X2, bezier->Y2, bezier->X3, bezier->Y3, x, y};
      } else if (const auto* bezier3 = dynamic_cast<const T3DBezierSegment*>(segment)) {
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
      if (const auto* arc = dynamic_cast<const T2DEllipticalArcSegment*>(segment)) {
        const std::int32_t x1 = map.CoordToCanvasX(arc->CX - arc->RX);
        const std::int32_t x2 = map.CoordToCanvasX(arc->CX + arc->RX);
        const std::int32_t y1 = map.CoordToCanvasY(arc->CY - arc->RY);
        const std::int32_t y2 = map.CoordToCanvasY(arc->CY + arc->RY);
        TvSurfacePoint start{map.CoordToCanvasX(posX), map.CoordToCanvasY(posY)};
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
      continue; // an unknown kind leaves the drawing point where it is
    }
    posX = x;
    posY = y;
    posCanvasX = map.CoordToCanvasX(x);
    posCanvasY = map.CoordToCanvasY(y);
  }
}

void TPath::RenderInternalPolygon(TvDrawingSurface& ADest, const TvRenderInfo&, std::int32_t ADestX,
                                  std::int32_t ADestY, double AMulX, double AMulY) {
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
