#pragma once

#include "vector/DrawingSurface.h"

#include <QImage>
#include <QLine>
#include <QPainter>
#include <QPainterPath>

#include <vector>

// Draws onto a QImage through QPainter, without antialiasing. The pen starts black, solid and
// 1 pixel wide, the brush white and solid, the pen position at (0, 0); alpha is ignored, every
// colour is opaque.
//
// Lines are collected and drawn in batches, and a line that cannot touch the image (its box,
// widened by the pen, lies wholly outside) is dropped; the image is the same as if every line
// were drawn on its own. Coordinates far outside the image are clipped before they reach Qt,
// whose raster engine works in a narrower range than 32 bits.
// The image must outlive the surface; drawing is complete once the surface is destroyed or
// Flush returns.
class TQImageSurface : public TvDrawingSurface {
public:
  explicit TQImageSurface(QImage& AImage);
  ~TQImageSurface() override;

  void SetPenColor(const TvColor& AColor) override;
  void SetPenWidth(std::int32_t AWidth) override;
  void SetPenStyle(TvPenStyle AStyle) override;
  void SetBrushColor(const TvColor& AColor) override;
  void SetBrushStyle(TvBrushStyle AStyle) override;
  void MoveTo(std::int32_t AX, std::int32_t AY) override;
  void Line(std::int32_t AX1, std::int32_t AY1, std::int32_t AX2, std::int32_t AY2) override;
  void Polygon(std::span<const TvSurfacePoint> APoints) override;
  void EllipticalArc(std::int32_t ALeft, std::int32_t ATop, std::int32_t ARight,
                     std::int32_t ABottom, TvSurfacePoint AStart, TvSurfacePoint AEnd) override;
  void PushClipRegion(const std::vector<std::vector<TvSurfacePoint>>& APolygons,
                      TvClipMode AMode) override;
  void PopClipRegion() override;
  bool GetVisibleArea(TvSurfaceArea& AArea) const override;
  // True with a solid pen (or none): every line, batched or not, colours the pixels Qt gives
  // that line alone with the one opaque pen colour, so a repeated line changes nothing. Dashed
  // pens answer false, lest a dash pattern ever run on from one line into the next.
  bool MayMergeLinesWithinPixel() const override;

  // Draws the lines collected so far.
  void Flush();

  TvSurfacePoint PenPosition() const { return FPosition; }

private:
  struct TSavedClip {
    bool Enabled;
    QPainterPath Path;
  };

  void ApplyPen();
  void ApplyBrush();
  bool MayTouchImage(std::int32_t AX1, std::int32_t AY1, std::int32_t AX2, std::int32_t AY2) const;

  QImage& FImage;
  QPainter FPainter;
  QColor FPenColor = Qt::black;
  int FPenWidth = 1;
  Qt::PenStyle FPenStyle = Qt::SolidLine;
  QColor FBrushColor = Qt::white;
  Qt::BrushStyle FBrushStyle = Qt::SolidPattern;
  TvSurfacePoint FPosition;
  std::vector<QLine> FPendingLines;
  std::vector<QLineF> FPendingClippedLines;
  std::vector<TSavedClip> FSavedClips;
};
