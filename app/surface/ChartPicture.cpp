#include "app/surface/ChartPicture.h"

#include "app/surface/ChartImage.h"
#include "app/surface/QImageSurface.h"
#include "app/surface/QtColour.h"
#include "charts/ChartAssembly.h"
#include "vector/AtomicFile.h"
#include "vector/Path.h"
#include "vector/VectorialPage.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>

namespace {

// The pixels of one stretch as a polyline, a pixel repeated in a row once, drawn in pieces: a
// piece ends where a part of the walk too far outside the image to colour any pixel of it is
// passed over, so that neither its points are read nor its lines stroked.
class TStretchLine {
public:
  TStretchLine(QPainter& APainter, const QRect& AImage, int AWidth)
      : FPainter(APainter),
        // A wide pen's join or square cap reaches about its width from a point.
        FNear(AImage.adjusted(-(2 * AWidth + 3), -(2 * AWidth + 3), 2 * AWidth + 3,
                              2 * AWidth + 3)) {}

  void Add(QPoint AAt) {
    if (FPixels.isEmpty() && FResume) {
      FPixels.append(*FResume);
    }
    FResume.reset();
    if (FPixels.isEmpty() || FPixels.back() != AAt) {
      FPixels.append(AAt);
    }
  }
  // Whether nothing drawn between the pixels (ALowX, ALowY) and (AHighX, AHighY), corners of a
  // box in either order, can show in the image.
  bool Outside(double ALowX, double ALowY, double AHighX, double AHighY) const {
    return std::max(ALowX, AHighX) < FNear.left() || std::min(ALowX, AHighX) > FNear.right() ||
           std::max(ALowY, AHighY) < FNear.top() || std::min(ALowY, AHighY) > FNear.bottom();
  }
  // Draws the piece so far and passes over a part of the walk that ends on the pixel AEnd; the
  // next point added starts a new piece from AEnd.
  void Skip(QPoint AEnd) {
    Draw();
    FResume = AEnd;
  }
  // Draws the piece so far.
  void Draw() {
    if (FPixels.size() == 1) {
      FPainter.drawPoint(FPixels.front());
    } else if (FPixels.size() > 1) {
      FPainter.drawPolyline(FPixels);
    }
    FPixels.clear();
  }

private:
  QPainter& FPainter;
  QRect FNear; // the image and the reach of the pen around it
  QPolygon FPixels;
  std::optional<QPoint> FResume; // where the next piece starts, after a part passed over
};

// The whole coordinates about ACoord that land on its pixel along one axis, where APixel gives
// the pixel of a coordinate (a rounding of a monotonic function of it) and AInverse the
// coordinate at a point of that axis: the ends the inverse gives at the pixel's edges, kept only
// where APixel confirms them, else ACoord alone at that end.
template <class TPixel, class TInverse>
std::pair<std::int64_t, std::int64_t> SamePixelSpan(std::int64_t ACoord, const TPixel& APixel,
                                                    const TInverse& AInverse) {
  const long Pixel = APixel(ACoord);
  const double A = AInverse(static_cast<double>(Pixel) - 0.5);
  const double B = AInverse(static_cast<double>(Pixel) + 0.5);
  constexpr double Reach = 1e15; // well inside what a double holds exactly
  const double Coord = static_cast<double>(ACoord);
  if (!std::isfinite(A) || !std::isfinite(B) || std::abs(Coord) > Reach) {
    return {ACoord, ACoord};
  }
  const auto End = [&](double ABound, int ASide) {
    const double Bounded = std::clamp(ABound, Coord - Reach, Coord + Reach);
    auto End = static_cast<std::int64_t>(ASide < 0 ? std::ceil(Bounded) : std::floor(Bounded));
    // One coordinate inwards when rounding at the edge went the other way.
    if ((End - ACoord) * ASide > 0 && APixel(End) != Pixel) {
      End -= ASide;
    }
    return (End - ACoord) * ASide >= 0 && APixel(End) == Pixel ? End : ACoord;
  };
  return {End(std::min(A, B), -1), End(std::max(A, B), 1)};
}

// Each stretch drawn over its walk from its first point to its last as a polyline of the pixels
// its points land on (TStretchLine). The points come through the path's render index
// (TPath::ReadPointsOrRuns): a run of the walk whose box lands on one pixel gives that pixel
// without its points being read, and one whose box lies outside the image ends the polyline
// there (the next piece starts where the run ends), since every line of the run, the one into
// it included, lies in its box. So a genome's
// stretches seen whole cost about what their pixels cost, not the letters they span, and seen
// close only what lies near the image.
void DrawStretches(QImage& AImage, const TWalkChart& AChart, const TViewTransform& AView,
                   const std::vector<TOverlayStretch>& AStretches) {
  if (AStretches.empty()) {
    return;
  }
  QPainter Painter(&AImage);
  const TWalkLocator Locator(AChart);
  const auto PixelOf = [&AView](double AX, double AY) {
    return QPoint(static_cast<int>(std::lround(AView.PixelX(AX))),
                  static_cast<int>(std::lround(AView.PixelY(AY))));
  };
  // Shrunk far, many points of a walk land on a pixel; those after the first one there add
  // nothing to the polyline, and are passed over.
  const double Scale = AView.PixelsPerUnit();
  const bool Shrunk = Scale > 0 && Scale < 0.5;
  const auto SamePixelBox = [&AView](double AX, double AY) {
    const auto [LowX, HighX] = SamePixelSpan(
        static_cast<std::int64_t>(AX),
        [&](std::int64_t AX1) { return std::lround(AView.PixelX(static_cast<double>(AX1))); },
        [&](double APixel) { return AView.PageX(APixel); });
    const auto [LowY, HighY] = SamePixelSpan(
        static_cast<std::int64_t>(AY),
        [&](std::int64_t AY1) { return std::lround(AView.PixelY(static_cast<double>(AY1))); },
        [&](double APixel) { return AView.PageY(APixel); });
    return TPath::TPointBox{LowX, HighX, LowY, HighY};
  };
  for (const TOverlayStretch& Stretch : AStretches) {
    const TPath* Path =
        Stretch.Walk < AChart.Walks().size() ? Locator.PathOf(Stretch.Walk) : nullptr;
    if (Path == nullptr || Stretch.First >= Stretch.Last) {
      continue;
    }
    Painter.setPen(
        QPen(QtColour(Stretch.Colour), Stretch.Width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    TStretchLine Line(Painter, AImage.rect(), Stretch.Width);
    Path->ReadPointsOrRuns(
        Stretch.First, Stretch.Last,
        [&](const TPath::TRunBox& ABox) {
          if (Line.Outside(AView.PixelX(ABox.MinX), AView.PixelY(ABox.MinY),
                           AView.PixelX(ABox.MaxX), AView.PixelY(ABox.MaxY))) {
            Line.Skip(PixelOf(ABox.EndX, ABox.EndY));
            return true;
          }
          // A box on one pixel is that pixel; one on two by two pixels at most is covered by
          // the line between its corners once the pen is three pixels wide.
          const QPoint Low = PixelOf(ABox.MinX, ABox.MinY);
          const QPoint High = PixelOf(ABox.MaxX, ABox.MaxY);
          const QPoint Span = High - Low;
          if (Span.isNull()) {
            Line.Add(Low);
            return true;
          }
          if (Stretch.Width < 3 || std::abs(Span.x()) > 1 || std::abs(Span.y()) > 1) {
            return false;
          }
          Line.Add(Low);
          Line.Add(High);
          return true;
        },
        [&](double AX, double AY) {
          Line.Add(PixelOf(AX, AY));
          return Shrunk ? SamePixelBox(AX, AY) : TPath::TPointBox{};
        });
    Line.Draw();
  }
}

// A cross at each cross mark: four arms on a white edge, clear of the point itself, so that it
// shows at any zoom on a dense walk without hiding the letter it marks.
void DrawCrosses(QImage& AImage, const TViewTransform& AView,
                 const std::vector<TOverlayMark>& AMarks) {
  constexpr double Inner = 3;
  constexpr double Outer = 9;
  std::optional<QPainter> Painter;
  for (const TOverlayMark& Mark : AMarks) {
    if (Mark.Shape != osCross) {
      continue;
    }
    const QPointF At(AView.PixelX(Mark.At.X), AView.PixelY(Mark.At.Y));
    if (At.x() < -Outer || At.y() < -Outer || At.x() > AImage.width() + Outer ||
        At.y() > AImage.height() + Outer) {
      continue;
    }
    if (!Painter) {
      Painter.emplace(&AImage);
      Painter->setRenderHint(QPainter::Antialiasing);
    }
    for (const QPen& Pen : {QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap),
                            QPen(QtColour(Mark.Colour), 2.5, Qt::SolidLine, Qt::FlatCap)}) {
      Painter->setPen(Pen);
      for (const QPointF Arm : {QPointF(-1, -1), QPointF(1, -1), QPointF(-1, 1), QPointF(1, 1)}) {
        Painter->drawLine(At + Arm * Inner, At + Arm * Outer);
      }
    }
  }
}

} // namespace

std::vector<TRingLabel> PlaceRingLabels(const std::vector<TOverlayMark>& AMarks,
                                        const TViewTransform& AView, QSize ASize,
                                        const QFontMetrics& AMetrics) {
  std::vector<TRingLabel> Rings;
  const QRectF Image(QPointF(0, 0), QSizeF(ASize));
  for (const TOverlayMark& Mark : AMarks) {
    const QPointF At(AView.PixelX(Mark.At.X), AView.PixelY(Mark.At.Y));
    if (Mark.Shape != osRing ||
        !Image.adjusted(-RingRadius, -RingRadius, RingRadius, RingRadius).contains(At)) {
      continue; // a ring not in the picture has no label there either
    }
    const QString Label = QString::fromStdString(Mark.Label);
    // Marks of one kind on the same spot share a ring and a label; any other mark, however
    // near, keeps a label of its own in its own colour.
    const QColor Ink = QtColour(Mark.Colour);
    const auto Same = std::find_if(Rings.begin(), Rings.end(), [&](const TRingLabel& ARing) {
      return ARing.Ink == Ink && std::abs(ARing.Ring.x() - At.x()) < 0.5 &&
             std::abs(ARing.Ring.y() - At.y()) < 0.5;
    });
    if (Same == Rings.end()) {
      Rings.push_back(TRingLabel{At, Label, Ink, {}, false});
    } else if (!Same->Text.split(QStringLiteral(", ")).contains(Label)) {
      Same->Text += QStringLiteral(", ") + Label;
    }
  }
  std::vector<QRectF> Taken; // the rings, and the labels placed so far
  for (const TRingLabel& Ring : Rings) {
    Taken.push_back(QRectF(Ring.Ring - QPointF(RingRadius, RingRadius),
                           QSizeF(2 * RingRadius, 2 * RingRadius)));
  }
  const auto Free = [&](const QRectF& ABox, const QRectF& AOwnRing) {
    return Image.contains(ABox) && std::none_of(Taken.begin(), Taken.end(), [&](const QRectF& A) {
             return A != AOwnRing && A.intersects(ABox);
           });
  };
  for (std::size_t I = 0; I < Rings.size(); ++I) {
    TRingLabel& Ring = Rings[I];
    const QSizeF Size(AMetrics.horizontalAdvance(Ring.Text) + 2, AMetrics.height());
    const QRectF OwnRing = Taken[I];
    // Beside the ring: to its upper right, lower right, upper left or lower left.
    const double Gap = RingRadius + 2;
    const std::array<QPointF, 4> Corners{
        Ring.Ring + QPointF(Gap, -Gap - Size.height()), Ring.Ring + QPointF(Gap, Gap),
        Ring.Ring + QPointF(-Gap - Size.width(), -Gap - Size.height()),
        Ring.Ring + QPointF(-Gap - Size.width(), Gap)};
    const auto Beside = std::find_if(Corners.begin(), Corners.end(), [&](const QPointF& ACorner) {
      return Free(QRectF(ACorner, Size), OwnRing);
    });
    if (Beside != Corners.end()) {
      Ring.Box = QRectF(*Beside, Size);
    } else {
      // Moved: kept in the picture, below whatever it would hide, with a leader to its ring.
      QPointF Corner = Corners[0];
      Corner.setX(std::clamp(Corner.x(), 0.0, std::max(0.0, ASize.width() - Size.width())));
      Corner.setY(std::clamp(Corner.y(), 0.0, std::max(0.0, ASize.height() - Size.height())));
      Ring.Box = QRectF(Corner, Size);
      for (std::size_t Try = 0; Try < Taken.size() && !Free(Ring.Box, OwnRing); ++Try) {
        Ring.Box.translate(0, Size.height());
      }
      Ring.Leader = true;
    }
    Taken.push_back(Ring.Box);
  }
  return Rings;
}

namespace {

// A small ring at each ring mark with its label beside it (PlaceRingLabels).
void DrawRings(QImage& AImage, const TViewTransform& AView,
               const std::vector<TOverlayMark>& AMarks) {
  QFont Font;
  Font.setPixelSize(11);
  const QFontMetrics Metrics(Font);
  const std::vector<TRingLabel> Rings = PlaceRingLabels(AMarks, AView, AImage.size(), Metrics);
  if (Rings.empty()) {
    return;
  }
  QPainter Painter(&AImage);
  Painter.setRenderHint(QPainter::Antialiasing, true);
  Painter.setFont(Font);
  for (const TRingLabel& Ring : Rings) {
    Painter.setPen(QPen(Ring.Ink, 2));
    Painter.setBrush(Qt::NoBrush);
    Painter.drawEllipse(Ring.Ring, RingRadius, RingRadius);
    if (Ring.Leader) {
      const QPointF Near(std::clamp(Ring.Ring.x(), Ring.Box.left(), Ring.Box.right()),
                         std::clamp(Ring.Ring.y(), Ring.Box.top(), Ring.Box.bottom()));
      Painter.setPen(QPen(Ring.Ink, 1));
      Painter.drawLine(Ring.Ring, Near);
    }
    Painter.fillRect(Ring.Box, QColor(255, 255, 255, 210));
    Painter.setPen(Ring.Ink);
    Painter.drawText(Ring.Box.topLeft() + QPointF(1, Metrics.ascent()), Ring.Text);
  }
}

// The legend's measures, in pixels.
constexpr int LegendInset = 4;   // from the image's edges
constexpr int LegendPadding = 5; // inside the border
constexpr int DigitWidth = 5;
constexpr int DigitHeight = 9;
constexpr int DigitGap = 5; // between a digit and its line
constexpr int SwatchLength = 24;
constexpr int RowPitch = 14;
constexpr int LegendWidth = LegendPadding + DigitWidth + DigitGap + SwatchLength + LegendPadding;

struct TStroke {
  int X1, Y1, X2, Y2;
};

// The digits 1 to 3 as strokes in a cell of DigitWidth x DigitHeight pixels, y downwards.
constexpr std::array<TStroke, 3> DigitOne{{{1, 1, 2, 0}, {2, 0, 2, 8}, {1, 8, 3, 8}}};
constexpr std::array<TStroke, 6> DigitTwo{
    {{0, 1, 1, 0}, {1, 0, 3, 0}, {3, 0, 4, 1}, {4, 1, 4, 3}, {4, 3, 0, 8}, {0, 8, 4, 8}}};
constexpr std::array<TStroke, 9> DigitThree{{{0, 0, 3, 0},
                                             {3, 0, 4, 1},
                                             {4, 1, 4, 3},
                                             {4, 3, 3, 4},
                                             {3, 4, 1, 4},
                                             {3, 4, 4, 5},
                                             {4, 5, 4, 7},
                                             {4, 7, 3, 8},
                                             {3, 8, 0, 8}}};

void DrawDigit(TQImageSurface& ASurface, int ADigit, int ALeft, int ATop) {
  const auto Draw = [&](const auto& AStrokes) {
    for (const TStroke& Stroke : AStrokes) {
      ASurface.Line(ALeft + Stroke.X1, ATop + Stroke.Y1, ALeft + Stroke.X2, ATop + Stroke.Y2);
    }
  };
  if (ADigit == 1) {
    Draw(DigitOne);
  } else if (ADigit == 2) {
    Draw(DigitTwo);
  } else {
    Draw(DigitThree);
  }
}

// The pixels of the box at (ALeft, ATop) that are not white.
int DrawnPixels(const QImage& AImage, int ALeft, int ATop, int AWidth, int AHeight) {
  int Count = 0;
  for (int Y = ATop; Y < ATop + AHeight; ++Y) {
    const auto* Row = reinterpret_cast<const QRgb*>(AImage.constScanLine(Y));
    Count += static_cast<int>(std::count_if(Row + ALeft, Row + ALeft + AWidth, [](QRgb APixel) {
      return (APixel & 0xFFFFFF) != 0xFFFFFF;
    }));
  }
  return Count;
}

} // namespace

void PaintPicture(QImage& ACanvas, const TChartPicture& APicture, const TViewTransform& AView) {
  if (APicture.Chart == nullptr || ACanvas.isNull()) {
    return;
  }
  if (const TvVectorialPage* Page = APicture.Chart->Document().GetCurrentPageAsVectorial()) {
    RenderChartPage(ACanvas, *Page, APicture.EntityPens, SaturatedInt32(-AView.XShift),
                    SaturatedInt32(static_cast<std::int64_t>(AView.Height) - AView.YShift),
                    AView.PixelsPerUnit());
  }
  DrawStretches(ACanvas, *APicture.Chart, AView, APicture.Overlays.Stretches);
  DrawCrosses(ACanvas, AView, APicture.Overlays.Marks);
  DrawRings(ACanvas, AView, APicture.Overlays.Marks);
}

QImage PictureImage(const TChartPicture& APicture, const TViewTransform& AView, QSize ASize) {
  if (ASize.isEmpty()) {
    return {};
  }
  QImage Image(ASize, QImage::Format_RGB32);
  if (Image.isNull()) {
    return Image;
  }
  Image.fill(Qt::white);
  TViewTransform View = AView;
  View.Height = ASize.height();
  PaintPicture(Image, APicture, View);
  return Image;
}

QImage ChartViewImage(const TWalkChart& AChart, const TViewTransform& AView, QSize ASize,
                      const std::vector<std::optional<TvColor>>& AEntityPens) {
  return PictureImage(TChartPicture{&AChart, AView.PageScale, AEntityPens, {}}, AView, ASize);
}

TViewTransform WholeWalkView(const TWalkChart& AChart, QSize ASize, const TViewTransform& AFrom) {
  // The walks shown (and the origin they start from), not the axes: those may span walks drawn
  // before, and are simply cut at the picture's edges.
  return AFrom.Fitted(AChart.Extent(), ASize.width(), ASize.height(), WholeWalkMarginPixels);
}

QImage WholeWalkImage(const TWalkChart& AChart, QSize ASize, bool ALegend,
                      const std::vector<std::optional<TvColor>>& AEntityPens,
                      const TChartOverlays& AOverlays) {
  const TViewTransform View = WholeWalkView(AChart, ASize);
  QImage Image =
      PictureImage(TChartPicture{&AChart, View.PageScale, AEntityPens, AOverlays}, View, ASize);
  if (ALegend && !Image.isNull()) {
    DrawFrameLegend(Image, AChart);
  }
  return Image;
}

void DrawFrameLegend(QImage& AImage, const TWalkChart& AChart,
                     const std::array<TvColor, 3>& AColours) {
  // The frames walked and the pen each walk's path is drawn with.
  struct TRow {
    int Frame;
    std::int32_t PenWidth;
  };
  std::vector<TRow> Rows;
  const TWalkLocator Locator(AChart);
  for (std::size_t Walk = 0; Walk < Locator.Count(); ++Walk) {
    const TChartWalk& Each = Locator.Walk(Walk);
    if (Each.Identity.Frame == 0) {
      continue;
    }
    const TPath* Path = Locator.PathOf(Walk);
    Rows.push_back({Each.Identity.Frame, Path ? Path->Pen.Width : Each.PenWidth});
  }
  if (Rows.empty()) {
    return;
  }
  const int Height =
      LegendPadding + static_cast<int>(Rows.size() - 1) * RowPitch + DigitHeight + LegendPadding;
  if (AImage.isNull() || AImage.width() < LegendWidth + 2 * LegendInset ||
      AImage.height() < Height + 2 * LegendInset) {
    return;
  }
  if (AImage.format() != QImage::Format_RGB32) {
    AImage = AImage.convertToFormat(QImage::Format_RGB32);
  }
  // The corner that hides the least of the drawing.
  const int Right = AImage.width() - LegendInset - LegendWidth;
  const int Bottom = AImage.height() - LegendInset - Height;
  const std::array<QPoint, 4> Corners{QPoint(LegendInset, LegendInset), QPoint(Right, LegendInset),
                                      QPoint(LegendInset, Bottom), QPoint(Right, Bottom)};
  QPoint Place = Corners[0];
  int Least = std::numeric_limits<int>::max();
  for (const QPoint& Corner : Corners) {
    const int Drawn = DrawnPixels(AImage, Corner.x(), Corner.y(), LegendWidth, Height);
    if (Drawn < Least) {
      Least = Drawn;
      Place = Corner;
    }
  }

  TQImageSurface Surface(AImage);
  Surface.SetPenColor(colBlack);
  Surface.SetPenWidth(1);
  Surface.SetPenStyle(psSolid);
  Surface.SetBrushColor(colWhite);
  Surface.SetBrushStyle(bsSolid);
  const int Left = Place.x();
  const int Top = Place.y();
  const std::array<TvSurfacePoint, 4> Box{TvSurfacePoint{Left, Top},
                                          TvSurfacePoint{Left + LegendWidth - 1, Top},
                                          TvSurfacePoint{Left + LegendWidth - 1, Top + Height - 1},
                                          TvSurfacePoint{Left, Top + Height - 1}};
  Surface.Polygon(Box);
  for (std::size_t I = 0; I < Rows.size(); ++I) {
    const int RowTop = Top + LegendPadding + static_cast<int>(I) * RowPitch;
    const TvColor& Colour = AColours[static_cast<std::size_t>(Rows[I].Frame - 1)];
    Surface.SetPenColor(Colour);
    Surface.SetPenWidth(1);
    DrawDigit(Surface, Rows[I].Frame, Left + LegendPadding, RowTop);
    Surface.SetPenWidth(std::max(Rows[I].PenWidth, std::int32_t{1}));
    const int SwatchLeft = Left + LegendPadding + DigitWidth + DigitGap;
    const int Middle = RowTop + DigitHeight / 2;
    Surface.Line(SwatchLeft, Middle, SwatchLeft + SwatchLength - 1, Middle);
  }
}

QByteArray PngBytes(const QImage& AImage) {
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  if (AImage.isNull() || !Buffer.open(QIODevice::WriteOnly) || !AImage.save(&Buffer, "PNG")) {
    throw std::runtime_error("Unable to make a PNG image");
  }
  return Bytes;
}

void WriteImagePng(const QImage& AImage, const std::string& AFileName) {
  const QByteArray Bytes = PngBytes(AImage);
  TAtomicFile File(AFileName);
  File.Stream().write(Bytes.constData(), static_cast<std::streamsize>(Bytes.size()));
  File.Commit();
}
