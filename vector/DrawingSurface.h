#pragma once

#include "vector/VectorialTypes.h"

#include <cstdint>
#include <span>
#include <vector>

// A point on a drawing surface, in pixels, y growing downwards.
struct TvSurfacePoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;

  friend bool operator==(const TvSurfacePoint&, const TvSurfacePoint&) = default;
};

// A rectangle of surface pixels: Left <= x < Right, Top <= y < Bottom.
struct TvSurfaceArea {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
};

// The drawing surface a page is rendered onto: the canvas of a paint box, an image, or a
// recorder in tests. Coordinates are surface pixels. The renderer changes the pen, brush and
// pen position and leaves them as the last entity set them.
class TvDrawingSurface {
public:
  virtual ~TvDrawingSurface() = default;

  virtual void SetPenColor(const TvColor& AColor) = 0;
  virtual void SetPenWidth(std::int32_t AWidth) = 0;
  virtual void SetPenStyle(TvPenStyle AStyle) = 0;
  virtual void SetBrushColor(const TvColor& AColor) = 0;
  virtual void SetBrushStyle(TvBrushStyle AStyle) = 0;

  // Moves the pen position without drawing.
  virtual void MoveTo(std::int32_t AX, std::int32_t AY) = 0;
  // A line from (AX1, AY1) to (AX2, AY2) with the current pen; the pen position ends at (AX2, AY2).
  virtual void Line(std::int32_t AX1, std::int32_t AY1, std::int32_t AX2, std::int32_t AY2) = 0;
  // A closed polygon, outlined with the pen and filled with the brush.
  virtual void Polygon(std::span<const TvSurfacePoint> APoints) = 0;
  // The arc of the ellipse inscribed in the box (ALeft, ATop)-(ARight, ABottom), running
  // counter-clockwise from the direction of AStart to the direction of AEnd.
  virtual void EllipticalArc(std::int32_t ALeft, std::int32_t ATop, std::int32_t ARight,
                             std::int32_t ABottom, TvSurfacePoint AStart, TvSurfacePoint AEnd) = 0;

  // Saves the clip region and replaces it with the area of the polygons filled by AMode.
  virtual void PushClipRegion(const std::vector<std::vector<TvSurfacePoint>>& APolygons,
                              TvClipMode AMode) = 0;
  // Restores the clip region saved by the matching PushClipRegion.
  virtual void PopClipRegion() = 0;

  // Where drawing can show at all, when the surface knows it (an image has its size). The
  // renderer may then leave out lines that cannot reach this area, pen width included, and
  // move the pen position past them instead. A surface that answers false gets every call.
  virtual bool GetVisibleArea(TvSurfaceArea& AArea) const {
    (void)AArea;
    return false;
  }

  // Whether lines drawn with the current pen colour a set of pixels that depends on each line
  // alone, whatever the order or the lines around it: a line drawn again with the same pen, with
  // nothing but lines of that pen in between, changes nothing. The renderer may then draw a run
  // of lines that all lie on one pixel as one zero-length line there, and leave out a line it
  // has just handed over (moving the pen position to its end in time). Only asked together with
  // GetVisibleArea; a surface that answers false gets every line.
  virtual bool MayMergeLinesWithinPixel() const { return false; }
};
