/*
 * Draws a TFigure through one painter routine, so that a raster image and a PDF page share the
 * same drawing code. Walks come first, then shapes, then texts, and what is painted later covers
 * what lies under it. Walk points are in chart units and are mapped through the figure's origin
 * and scale, while shapes and texts are already in figure units. A figure unit is one pixel in the
 * image and one millimetre in the PDF, where the painter is scaled before the figure is painted.
 */
#include "app/surface/FigurePainter.h"

#include "app/surface/QtColour.h"
#include "vector/AtomicFile.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPen>
#include <QPolygonF>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

// The points of a polyline are handed over in pieces of this many, each starting where the one
// before ends.
constexpr qsizetype PointsPerPolyline = 4096;

// Paints the walk's points as polylines.
void PaintWalk(QPainter& APainter, const TFigure& AFigure, const TFigureWalk& AWalk) {
  QPen Pen(QtColour(AWalk.Colour), AWalk.Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  APainter.setPen(Pen);
  QPolygonF Points;
  Points.reserve(PointsPerPolyline);
  for (const TStrokePoint& Point : AWalk.Points) {
    if (IsFigureBreak(Point)) {
      // A point alone between two breaks draws nothing.
      if (Points.size() >= 2) {
        APainter.drawPolyline(Points);
      }
      Points.clear();
      continue;
    }
    // The page's y runs downwards, hence the minus: with origin (10, 90) and scale 0.5, point (20,
    // 40) lands on (20, 70).
    Points.append(QPointF(AFigure.OriginX + AFigure.Scale * Point.X,
                          AFigure.OriginY - AFigure.Scale * Point.Y));
    if (Points.size() == PointsPerPolyline) {
      APainter.drawPolyline(Points);
      // The last point is carried over so that no segment is lost: 5000 unbroken points go out as
      // 4096, then 905 with the shared one. The round caps make the seam look like a round join.
      const QPointF Last = Points.back();
      Points.clear();
      Points.append(Last);
    }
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
    // Round caps would lengthen each dash by half a pen width at both ends, turning 4 on and 3 off
    // into 5 and 2.
    Pen.setCapStyle(Qt::FlatCap);
  }
  APainter.setPen(Pen);
  APainter.drawPolyline(Points);
}

// The pixel size the figures' font is laid out at; each text is then scaled to its size, so that
// its glyphs and advances keep their fractions on any device.
constexpr int LayoutPixels = 1000;

// The figures' font at LayoutPixels, unhinted as the SVG renderers and the core's metrics take
// it.
QFont FigureFont() {
  QFont Font(
      QString::fromUtf8(FigureFontFamily.data(), static_cast<qsizetype>(FigureFontFamily.size())));
  Font.setStyleHint(QFont::SansSerif);
  Font.setPixelSize(LayoutPixels);
  Font.setHintingPreference(QFont::PreferNoHinting);
  return Font;
}

void PaintText(QPainter& APainter, const QFont& AFont, const TFigureText& AText) {
  const QString Text =
      QString::fromUtf8(AText.Text.data(), static_cast<qsizetype>(AText.Text.size()));
  // Measured in layout units, the same units the text is drawn in once the painter is scaled. With
  // Size 4 the scale is 0.004, so a middle-anchored text 2500 long shifts by 1250, or 5 figure
  // units.
  const double Length = QFontMetricsF(AFont, APainter.device()).horizontalAdvance(Text);
  const double Shift = AText.Anchor == taStart ? 0 : AText.Anchor == taMiddle ? Length / 2 : Length;
  APainter.save();
  APainter.translate(AText.X, AText.Y);
  // Turning about the anchor before the shift is applied makes the shift run along the text, so
  // anchors work for upward text too.
  if (AText.Direction == tdUp) {
    APainter.rotate(-90);
  }
  const double Scale = AText.Size / LayoutPixels;
  APainter.scale(Scale, Scale);
  APainter.setFont(AFont);
  APainter.setPen(QtColour(AText.Colour));
  APainter.drawText(QPointF(-Shift, 0), Text);
  APainter.restore();
}

} // namespace

void PaintFigure(QPainter& APainter, const TFigure& AFigure) {
  // The caller gets back its own pen, brush, font and hints.
  APainter.save();
  APainter.setRenderHint(QPainter::Antialiasing, true);
  APainter.setBrush(Qt::NoBrush);
  for (const TFigureWalk& Walk : AFigure.Walks) {
    PaintWalk(APainter, AFigure, Walk);
  }
  for (const TFigureShape& Shape : AFigure.Shapes) {
    PaintShape(APainter, Shape);
  }
  if (!AFigure.Texts.empty()) {
    const QFont Font = FigureFont();
    for (const TFigureText& Text : AFigure.Texts) {
      PaintText(APainter, Font, Text);
    }
  }
  APainter.restore();
}

QSize FigureImageSize(const TFigure& AFigure) {
  return QSize(static_cast<int>(std::lround(AFigure.Width)),
               static_cast<int>(std::lround(AFigure.Height)));
}

QImage FigureImage(const TFigure& AFigure) {
  QImage Image(FigureImageSize(AFigure), QImage::Format_RGB32);
  // A side that rounds to 0 gives a null image, on which no painter could begin.
  if (Image.isNull()) {
    return Image;
  }
  Image.fill(Qt::white);
  QPainter Painter(&Image);
  PaintFigure(Painter, AFigure);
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
    // At 1200 dots per inch this is about 47.24, so 100 mm spans some 4724 dots; pen widths and
    // text grow with it.
    Painter.scale(DotsPerMillimetre, DotsPerMillimetre);
    PaintFigure(Painter, AFigure);
    // Ending the painter finishes the document, so a failure here must throw before the bytes are
    // returned.
    if (!Painter.end()) {
      throw std::runtime_error("Unable to make a PDF document");
    }
  }
  return Bytes;
}

void WriteFileBytes(const QByteArray& ABytes, const std::string& AFileName) {
  TAtomicFile File(AFileName);
  File.Stream().write(ABytes.constData(), static_cast<std::streamsize>(ABytes.size()));
  // Must follow the whole write, since this puts the new file in place.
  File.Commit();
}
