#include "app/surface/FigurePainter.h"

#include "app/surface/QtColour.h"
#include "vector/AtomicFile.h"
#include "vector/Path.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPen>
#include <QPolygonF>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

// The points of a polyline are handed over in pieces of this many, each starting where the one
// before ends: a genome's walk is millions of points.
constexpr qsizetype PointsPerPolyline = 4096;

// Paints the walk's points as polylines; a point closer than AMergeWithin page units to the
// last point painted is left out (but the walk's last), which an image cannot show anyway.
void PaintWalk(QPainter& APainter, const TFigure& AFigure, const TFigureWalk& AWalk,
               double AMergeWithin) {
  if (AWalk.Path == nullptr) {
    return;
  }
  QPen Pen(QtColour(AWalk.Colour), AWalk.Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  APainter.setPen(Pen);
  QPolygonF Points;
  Points.reserve(PointsPerPolyline);
  TPathReader Reader(*AWalk.Path);
  std::optional<QPointF> Skipped; // the last point read, when it was left out
  for (const TPathSegment* Segment = Reader.Next(); Segment != nullptr; Segment = Reader.Next()) {
    const auto* Point = dynamic_cast<const T2DSegment*>(Segment);
    if (Point == nullptr) {
      continue;
    }
    const QPointF At(AFigure.OriginX + AFigure.Scale * Point->X,
                     AFigure.OriginY - AFigure.Scale * Point->Y);
    if (!Points.isEmpty() && AMergeWithin > 0 &&
        std::abs(At.x() - Points.back().x()) < AMergeWithin &&
        std::abs(At.y() - Points.back().y()) < AMergeWithin) {
      Skipped = At;
      continue;
    }
    Skipped.reset();
    Points.append(At);
    if (Points.size() == PointsPerPolyline) {
      APainter.drawPolyline(Points);
      const QPointF Last = Points.back();
      Points.clear();
      Points.append(Last);
    }
  }
  if (Skipped) {
    Points.append(*Skipped);
  }
  if (Points.size() >= 2) {
    APainter.drawPolyline(Points);
  }
}

void PaintShape(QPainter& APainter, const TFigureShape& AShape) {
  QPolygonF Points;
  Points.reserve(static_cast<qsizetype>(AShape.Points.size()));
  for (const TStrokePoint& Point : AShape.Points) {
    Points.append(QPointF(Point.X, Point.Y));
  }
  if (AShape.Filled) {
    APainter.setPen(Qt::NoPen);
    APainter.setBrush(QtColour(AShape.Colour));
    APainter.drawPolygon(Points);
    APainter.setBrush(Qt::NoBrush);
    return;
  }
  QPen Pen(QtColour(AShape.Colour), AShape.Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  if (AShape.Dashed) {
    // In pen widths, as the SVG's dashes.
    Pen.setDashPattern({4, 3});
    Pen.setCapStyle(Qt::FlatCap);
  }
  APainter.setPen(Pen);
  APainter.drawPolyline(Points);
}

} // namespace

void PaintFigure(QPainter& APainter, const TFigure& AFigure, double AMergeWithin) {
  APainter.save();
  APainter.setRenderHint(QPainter::Antialiasing, true);
  APainter.setBrush(Qt::NoBrush);
  for (const TFigureWalk& Walk : AFigure.Walks) {
    PaintWalk(APainter, AFigure, Walk, AMergeWithin);
  }
  for (const TFigureShape& Shape : AFigure.Shapes) {
    PaintShape(APainter, Shape);
  }
  APainter.restore();
}

QImage FigureImage(const TFigure& AFigure, QSize ASize) {
  QImage Image(ASize, QImage::Format_RGB32);
  if (Image.isNull()) {
    return Image;
  }
  Image.fill(Qt::white);
  QPainter Painter(&Image);
  PaintFigure(Painter, AFigure, 0.25);
  return Image;
}

QByteArray FigurePdfBytes(const TFigure& AFigure) {
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  if (!Buffer.open(QIODevice::WriteOnly)) {
    throw std::runtime_error("Unable to make a PDF document");
  }
  {
    QPdfWriter Writer(&Buffer);
    Writer.setTitle(QString::fromStdString(AFigure.Title));
    Writer.setCreator(QStringLiteral("Ralvane"));
    Writer.setResolution(1200);
    Writer.setPageLayout(
        QPageLayout(QPageSize(QSizeF(AFigure.Width, AFigure.Height), QPageSize::Millimeter),
                    QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter Painter;
    if (!Painter.begin(&Writer)) {
      throw std::runtime_error("Unable to make a PDF document");
    }
    // Millimetres to the writer's dots.
    const double DotsPerMillimetre = Writer.resolution() / 25.4;
    Painter.scale(DotsPerMillimetre, DotsPerMillimetre);
    PaintFigure(Painter, AFigure);
    if (!Painter.end()) {
      throw std::runtime_error("Unable to make a PDF document");
    }
  }
  return Bytes;
}

void WriteFileBytes(const QByteArray& ABytes, const std::string& AFileName) {
  TAtomicFile File(AFileName);
  File.Stream().write(ABytes.constData(), static_cast<std::streamsize>(ABytes.size()));
  File.Commit();
}
