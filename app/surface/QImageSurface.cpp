#include "app/surface/QImageSurface.h"

#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

// Lines are handed to Qt in batches of this many.
constexpr std::size_t BatchSize = 4096;
// Coordinates within this distance of the image go to Qt unchanged; a line reaching further is
// clipped to a box this far around the image first.
constexpr double SafeReach = 1 << 20;

QColor ToQColor(const TvColor& AColor) {
  return QColor::fromRgba64(AColor.Red, AColor.Green, AColor.Blue, 0xFFFF);
}

Qt::PenStyle ToQtPenStyle(TvPenStyle AStyle) {
  switch (AStyle) {
  case psDash:
    return Qt::DashLine;
  case psDot:
    return Qt::DotLine;
  case psDashDot:
    return Qt::DashDotLine;
  case psDashDotDot:
    return Qt::DashDotDotLine;
  case psClear:
    return Qt::NoPen;
  default:
    return Qt::SolidLine;
  }
}

Qt::BrushStyle ToQtBrushStyle(TvBrushStyle AStyle) {
  switch (AStyle) {
  case bsClear:
    return Qt::NoBrush;
  case bsHorizontal:
    return Qt::HorPattern;
  case bsVertical:
    return Qt::VerPattern;
  case bsFDiagonal:
    return Qt::FDiagPattern;
  case bsBDiagonal:
    return Qt::BDiagPattern;
  case bsCross:
    return Qt::CrossPattern;
  case bsDiagCross:
    return Qt::DiagCrossPattern;
  default:
    return Qt::SolidPattern;
  }
}

// Clips the segment to the box [ALow, AHigh] in both axes (Liang-Barsky); false when nothing
// of it lies inside.
bool ClipToBox(double& AX1, double& AY1, double& AX2, double& AY2, double ALowX, double ALowY,
               double AHighX, double AHighY) {
  const double dx = AX2 - AX1;
  const double dy = AY2 - AY1;
  double t0 = 0;
  double t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {AX1 - ALowX, AHighX - AX1, AY1 - ALowY, AHighY - AY1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) {
        return false;
      }
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) {
      return false;
    }
  }
  const double x1 = AX1;
  const double y1 = AY1;
  AX1 = x1 + t0 * dx;
  AY1 = y1 + t0 * dy;
  AX2 = x1 + t1 * dx;
  AY2 = y1 + t1 * dy;
  return true;
}

} // namespace

TQImageSurface::TQImageSurface(QImage& AImage) : FImage(AImage), FPainter(&AImage) {
  FPainter.setRenderHint(QPainter::Antialiasing, false);
  FPendingLines.reserve(BatchSize);
  ApplyPen();
  ApplyBrush();
}

TQImageSurface::~TQImageSurface() {
  Flush();
  while (!FSavedClips.empty()) {
    PopClipRegion();
  }
  FPainter.end();
}

void TQImageSurface::Flush() {
  if (!FPendingLines.empty()) {
    FPainter.drawLines(FPendingLines.data(), static_cast<int>(FPendingLines.size()));
    FPendingLines.clear();
  }
  if (!FPendingClippedLines.empty()) {
    FPainter.drawLines(FPendingClippedLines.data(), static_cast<int>(FPendingClippedLines.size()));
    FPendingClippedLines.clear();
  }
}

void TQImageSurface::ApplyPen() {
  if (FPenStyle == Qt::NoPen) {
    FPainter.setPen(Qt::NoPen);
    return;
  }
  QPen pen(FPenColor, FPenWidth, FPenStyle, Qt::SquareCap, Qt::MiterJoin);
  FPainter.setPen(pen);
}

void TQImageSurface::ApplyBrush() {
  FPainter.setBrush(QBrush(FBrushColor, FBrushStyle));
}

void TQImageSurface::SetPenColor(const TvColor& AColor) {
  const QColor color = ToQColor(AColor);
  if (color != FPenColor) {
    Flush();
    FPenColor = color;
    ApplyPen();
  }
}

void TQImageSurface::SetPenWidth(std::int32_t AWidth) {
  const int width = std::max(AWidth, 0);
  if (width != FPenWidth) {
    Flush();
    FPenWidth = width;
    ApplyPen();
  }
}

void TQImageSurface::SetPenStyle(TvPenStyle AStyle) {
  const Qt::PenStyle style = ToQtPenStyle(AStyle);
  if (style != FPenStyle) {
    Flush();
    FPenStyle = style;
    ApplyPen();
  }
}

void TQImageSurface::SetBrushColor(const TvColor& AColor) {
  const QColor color = ToQColor(AColor);
  if (color != FBrushColor) {
    Flush();
    FBrushColor = color;
    ApplyBrush();
  }
}

void TQImageSurface::SetBrushStyle(TvBrushStyle AStyle) {
  const Qt::BrushStyle style = ToQtBrushStyle(AStyle);
  if (style != FBrushStyle) {
    Flush();
    FBrushStyle = style;
    ApplyBrush();
  }
}

void TQImageSurface::MoveTo(std::int32_t AX, std::int32_t AY) {
  FPosition = {AX, AY};
}

bool TQImageSurface::MayTouchImage(std::int32_t AX1, std::int32_t AY1, std::int32_t AX2,
                                   std::int32_t AY2) const {
  // A wide pen (with its square caps) reaches at most its width beyond the line's box.
  const std::int64_t reach = static_cast<std::int64_t>(FPenWidth) + 2;
  const std::int64_t left = std::min(AX1, AX2);
  const std::int64_t right = std::max(AX1, AX2);
  const std::int64_t top = std::min(AY1, AY2);
  const std::int64_t bottom = std::max(AY1, AY2);
  return right + reach >= 0 && bottom + reach >= 0 && left - reach < FImage.width() &&
         top - reach < FImage.height();
}

void TQImageSurface::Line(std::int32_t AX1, std::int32_t AY1, std::int32_t AX2, std::int32_t AY2) {
  FPosition = {AX2, AY2};
  if (FPenStyle == Qt::NoPen || !MayTouchImage(AX1, AY1, AX2, AY2)) {
    return;
  }
  const double lowX = -SafeReach;
  const double lowY = -SafeReach;
  const double highX = FImage.width() + SafeReach;
  const double highY = FImage.height() + SafeReach;
  const auto inside = [&](std::int32_t AX, std::int32_t AY) {
    return AX >= lowX && AX <= highX && AY >= lowY && AY <= highY;
  };
  if (inside(AX1, AY1) && inside(AX2, AY2)) {
    FPendingLines.emplace_back(AX1, AY1, AX2, AY2);
    if (FPendingLines.size() >= BatchSize) {
      Flush();
    }
    return;
  }
  double x1 = AX1;
  double y1 = AY1;
  double x2 = AX2;
  double y2 = AY2;
  if (ClipToBox(x1, y1, x2, y2, lowX, lowY, highX, highY)) {
    FPendingClippedLines.emplace_back(x1, y1, x2, y2);
  }
}

void TQImageSurface::Polygon(std::span<const TvSurfacePoint> APoints) {
  Flush();
  QPolygon polygon;
  polygon.reserve(static_cast<qsizetype>(APoints.size()));
  for (const TvSurfacePoint& point : APoints) {
    polygon << QPoint(point.X, point.Y);
  }
  FPainter.drawPolygon(polygon);
}

void TQImageSurface::EllipticalArc(std::int32_t ALeft, std::int32_t ATop, std::int32_t ARight,
                                   std::int32_t ABottom, TvSurfacePoint AStart,
                                   TvSurfacePoint AEnd) {
  Flush();
  const QRectF box(QPointF(ALeft, ATop), QPointF(ARight, ABottom));
  const QPointF centre = box.center();
  // Qt's angles run counter-clockwise on screen, with y pointing down.
  const auto angleOf = [&centre](TvSurfacePoint APoint) {
    return std::atan2(centre.y() - APoint.Y, APoint.X - centre.x()) * 180 / std::numbers::pi;
  };
  const double start = angleOf(AStart);
  double span = angleOf(AEnd) - start;
  if (span <= 0) {
    span += 360;
  }
  FPainter.drawArc(box, static_cast<int>(std::lround(start * 16)),
                   static_cast<int>(std::lround(span * 16)));
}

void TQImageSurface::PushClipRegion(const std::vector<std::vector<TvSurfacePoint>>& APolygons,
                                    TvClipMode AMode) {
  Flush();
  FSavedClips.push_back({FPainter.hasClipping(), FPainter.clipPath()});
  QPainterPath path;
  path.setFillRule(AMode == vcmEvenOddRule ? Qt::OddEvenFill : Qt::WindingFill);
  for (const auto& points : APolygons) {
    QPolygonF polygon;
    for (const TvSurfacePoint& point : points) {
      polygon << QPointF(point.X, point.Y);
    }
    path.addPolygon(polygon);
    path.closeSubpath();
  }
  FPainter.setClipPath(path, Qt::ReplaceClip);
}

void TQImageSurface::PopClipRegion() {
  if (FSavedClips.empty()) {
    return;
  }
  Flush();
  const TSavedClip saved = FSavedClips.back();
  FSavedClips.pop_back();
  if (saved.Enabled) {
    FPainter.setClipPath(saved.Path, Qt::ReplaceClip);
  } else {
    FPainter.setClipping(false);
  }
}

bool TQImageSurface::GetVisibleArea(TvSurfaceArea& AArea) const {
  AArea = {0, 0, FImage.width(), FImage.height()};
  return true;
}
