/*
 * Draws a surface's lines, polygons, arcs and clips onto one QImage through a single QPainter.
 * Line puts its work into one of two queues, and Flush hands both to Qt. A setter that changes the
 * pen or brush flushes before it touches the painter, so queued lines keep the pen they were
 * issued under. Polygons, arcs and clip changes flush first as well, which keeps the order of
 * drawing and the clip each line belongs to.
 */
#include "app/surface/QImageSurface.h"

#include "app/surface/QtColour.h"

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

// A style without a case of its own is drawn solid.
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
  const double Dx = AX2 - AX1;
  const double Dy = AY2 - AY1;
  double T0 = 0;
  double T1 = 1;
  // One entry for each side: left, right, top, bottom. A negative P means the segment runs inwards
  // across that side and can raise T0; a positive one means it runs outwards and can lower T1.
  // With a box from 0 to 10 and X from -10 to 30, Dx is 40: the left side gives -10 / -40 = 0.25,
  // the right side 20 / 40 = 0.5, so the part kept runs from X = 0 to X = 10.
  const double P[4] = {-Dx, Dx, -Dy, Dy};
  const double Q[4] = {AX1 - ALowX, AHighX - AX1, AY1 - ALowY, AHighY - AY1};
  for (int I = 0; I < 4; ++I) {
    // The segment is parallel to this side, so there is no crossing to divide for: it is either
    // wholly beyond the side or not limited by it.
    if (P[I] == 0) {
      if (Q[I] < 0) {
        return false;
      }
      continue;
    }
    const double T = Q[I] / P[I];
    if (P[I] < 0) {
      T0 = std::max(T0, T);
    } else {
      T1 = std::min(T1, T);
    }
    if (T0 > T1) {
      return false;
    }
  }
  // Both new ends are measured from the old first end, which the next assignments overwrite.
  const double X1 = AX1;
  const double Y1 = AY1;
  AX1 = X1 + T0 * Dx;
  AY1 = Y1 + T0 * Dy;
  AX2 = X1 + T1 * Dx;
  AY2 = Y1 + T1 * Dy;
  return true;
}

} // namespace

TQImageSurface::TQImageSurface(QImage& AImage) : FImage(AImage), FPainter(&AImage) {
  FPainter.setRenderHint(QPainter::Antialiasing, false);
  FPendingLines.reserve(BatchSize);
  // The painter starts with Qt's own pen and brush. The setters skip a value equal to the field,
  // so the fields' defaults have to be applied here.
  ApplyPen();
  ApplyBrush();
}

TQImageSurface::~TQImageSurface() {
  // The queued lines are drawn while the painter is still active and the clip they were issued
  // under is still set.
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
  // The order between the two queues does not show: all their lines share one pen of one opaque
  // colour.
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
  // The square caps reach beyond the line's ends, which MayTouchImage allows for in its margin.
  QPen Pen(FPenColor, FPenWidth, FPenStyle, Qt::SquareCap, Qt::MiterJoin);
  FPainter.setPen(Pen);
}

void TQImageSurface::ApplyBrush() {
  FPainter.setBrush(QBrush(FBrushColor, FBrushStyle));
}

void TQImageSurface::SetPenColor(const TvColor& AColor) {
  // Colours are compared after alpha is made full, so two that differ only in alpha count as the
  // same and do not break the batch.
  const QColor Color = QtColour(Opaque(AColor));
  if (Color != FPenColor) {
    Flush();
    FPenColor = Color;
    ApplyPen();
  }
}

void TQImageSurface::SetPenWidth(std::int32_t AWidth) {
  // A negative width becomes 0, which Qt draws as a cosmetic pen one pixel wide.
  const int Width = std::max(AWidth, 0);
  if (Width != FPenWidth) {
    Flush();
    FPenWidth = Width;
    ApplyPen();
  }
}

void TQImageSurface::SetPenStyle(TvPenStyle AStyle) {
  const Qt::PenStyle Style = ToQtPenStyle(AStyle);
  if (Style != FPenStyle) {
    Flush();
    FPenStyle = Style;
    ApplyPen();
  }
}

void TQImageSurface::SetBrushColor(const TvColor& AColor) {
  const QColor Color = QtColour(Opaque(AColor));
  if (Color != FBrushColor) {
    Flush();
    FBrushColor = Color;
    ApplyBrush();
  }
}

void TQImageSurface::SetBrushStyle(TvBrushStyle AStyle) {
  const Qt::BrushStyle Style = ToQtBrushStyle(AStyle);
  if (Style != FBrushStyle) {
    Flush();
    FBrushStyle = Style;
    ApplyBrush();
  }
}

void TQImageSurface::MoveTo(std::int32_t AX, std::int32_t AY) {
  FPosition = {AX, AY};
}

bool TQImageSurface::MayTouchImage(std::int32_t AX1, std::int32_t AY1, std::int32_t AX2,
                                   std::int32_t AY2) const {
  // A wide pen (with its square caps) reaches at most its width beyond the line's box.
  const std::int64_t Reach = static_cast<std::int64_t>(FPenWidth) + 2;
  // The sums are made in 64 bits, since a coordinate near the 32-bit limit plus the reach would
  // overflow. With a pen 1 wide the reach is 3: a vertical line at X = -3 is kept, one at -4
  // dropped. Only the box is tested, so a slanting line that passes a corner may be kept without
  // touching the image.
  const std::int64_t Left = std::min(AX1, AX2);
  const std::int64_t Right = std::max(AX1, AX2);
  const std::int64_t Top = std::min(AY1, AY2);
  const std::int64_t Bottom = std::max(AY1, AY2);
  return Right + Reach >= 0 && Bottom + Reach >= 0 && Left - Reach < FImage.width() &&
         Top - Reach < FImage.height();
}

void TQImageSurface::Line(std::int32_t AX1, std::int32_t AY1, std::int32_t AX2, std::int32_t AY2) {
  // The position moves even when the line is then dropped or the pen is clear.
  FPosition = {AX2, AY2};
  if (FPenStyle == Qt::NoPen || !MayTouchImage(AX1, AY1, AX2, AY2)) {
    return;
  }
  const double LowX = -SafeReach;
  const double LowY = -SafeReach;
  const double HighX = FImage.width() + SafeReach;
  const double HighY = FImage.height() + SafeReach;
  const auto Inside = [&](std::int32_t AX, std::int32_t AY) {
    return AX >= LowX && AX <= HighX && AY >= LowY && AY <= HighY;
  };
  if (Inside(AX1, AY1) && Inside(AX2, AY2)) {
    FPendingLines.emplace_back(AX1, AY1, AX2, AY2);
    if (FPendingLines.size() >= BatchSize) {
      Flush();
    }
    return;
  }
  double X1 = AX1;
  double Y1 = AY1;
  double X2 = AX2;
  double Y2 = AY2;
  // Clipped ends can be fractional, so they stay doubles and go to the second queue; rounding them
  // would tilt the line.
  if (ClipToBox(X1, Y1, X2, Y2, LowX, LowY, HighX, HighY)) {
    FPendingClippedLines.emplace_back(X1, Y1, X2, Y2);
  }
}

void TQImageSurface::Polygon(std::span<const TvSurfacePoint> APoints) {
  // Earlier lines must be on the image first, or they would be drawn over this polygon's fill.
  Flush();
  QPolygon Polygon;
  Polygon.reserve(static_cast<qsizetype>(APoints.size()));
  for (const TvSurfacePoint& Point : APoints) {
    Polygon << QPoint(Point.X, Point.Y);
  }
  FPainter.drawPolygon(Polygon);
}

void TQImageSurface::EllipticalArc(std::int32_t ALeft, std::int32_t ATop, std::int32_t ARight,
                                   std::int32_t ABottom, TvSurfacePoint AStart,
                                   TvSurfacePoint AEnd) {
  Flush();
  const QRectF Box(QPointF(ALeft, ATop), QPointF(ARight, ABottom));
  const QPointF Centre = Box.center();
  // Qt's angles run counter-clockwise on screen, with y pointing down.
  const auto AngleOf = [&Centre](TvSurfacePoint APoint) {
    return std::atan2(Centre.y() - APoint.Y, APoint.X - Centre.x()) * 180 / std::numbers::pi;
  };
  const double Start = AngleOf(AStart);
  double Span = AngleOf(AEnd) - Start;
  // The arc runs counter-clockwise from start to end. From 0 to 90 degrees the span is 90; from 90
  // to 0 it is -90, made 270. Equal angles give 360, the whole ellipse.
  if (Span <= 0) {
    Span += 360;
  }
  // Qt takes angles in sixteenths of a degree: 90 degrees is passed as 1440.
  FPainter.drawArc(Box, static_cast<int>(std::lround(Start * 16)),
                   static_cast<int>(std::lround(Span * 16)));
}

void TQImageSurface::PushClipRegion(const std::vector<std::vector<TvSurfacePoint>>& APolygons,
                                    TvClipMode AMode) {
  Flush();
  // The enabled flag is saved beside the path because PopClipRegion must tell a clip from no
  // clipping at all.
  FSavedClips.push_back({FPainter.hasClipping(), FPainter.clipPath()});
  QPainterPath Path;
  // With a square inside another, both drawn in the same direction, the even-odd rule leaves the
  // inner one out of the clip and the winding rule keeps it in.
  Path.setFillRule(AMode == vcmEvenOddRule ? Qt::OddEvenFill : Qt::WindingFill);
  for (const auto& Points : APolygons) {
    QPolygonF Polygon;
    for (const TvSurfacePoint& Point : Points) {
      Polygon << QPointF(Point.X, Point.Y);
    }
    Path.addPolygon(Polygon);
    Path.closeSubpath();
  }
  // The new region replaces the current one and is not intersected with it.
  FPainter.setClipPath(Path, Qt::ReplaceClip);
}

void TQImageSurface::PopClipRegion() {
  // A pop without a matching push does nothing.
  if (FSavedClips.empty()) {
    return;
  }
  Flush();
  // This is a copy, since pop_back destroys the element.
  const TSavedClip Saved = FSavedClips.back();
  FSavedClips.pop_back();
  if (Saved.Enabled) {
    FPainter.setClipPath(Saved.Path, Qt::ReplaceClip);
  } else {
    FPainter.setClipping(false);
  }
}

bool TQImageSurface::GetVisibleArea(TvSurfaceArea& AArea) const {
  // The area is the whole image, whatever clip is set.
  AArea = {0, 0, FImage.width(), FImage.height()};
  return true;
}

bool TQImageSurface::MayMergeLinesWithinPixel() const {
  return FPenStyle == Qt::SolidLine || FPenStyle == Qt::NoPen;
}
