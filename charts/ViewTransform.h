#pragma once

#include "charts/PicRect.h"

#include <cstdint>
#include <string>

// Where a chart page lands in a paint box: a page point (x, y) is painted at the pixel
// (S * x - XShift, Height - YShift - S * y), S = Zoom * PageScale, y upwards. XShift and YShift
// are the box's scroll positions, in zoomed pixels; PageScale is a multiplier the chart itself
// is painted with (1, or the whole-sequence chart's zoom setting). At Zoom 1 this is the plain
// painting of the chart at its scroll positions.
struct TViewTransform {
  // The view zoom runs from a whole human chromosome at the largest scale fitted into a few
  // hundred pixels up to 64 pixels per page unit.
  static constexpr double MinZoom = 1.0 / 4294967296.0; // 2^-32
  static constexpr double MaxZoom = 64.0;

  double Zoom = 1.0;
  double PageScale = 1.0;
  std::int64_t XShift = 0;
  std::int64_t YShift = 0;
  std::int32_t Height = 0; // of the paint box, pixels

  // Pixels per page unit.
  double PixelsPerUnit() const noexcept { return Zoom * PageScale; }
  // The pixel a page point is painted at (not rounded).
  double PixelX(double AX) const noexcept;
  double PixelY(double AY) const noexcept;
  // The page point painted at a pixel.
  double PageX(double APixelX) const noexcept;
  double PageY(double APixelY) const noexcept;

  // The view zoomed to AZoom (clamped to [MinZoom, MaxZoom]) so that the page point under the
  // pixel (APixelX, APixelY) stays under it, to the nearest whole pixel of shift.
  TViewTransform ZoomedAbout(double AZoom, double APixelX, double APixelY) const noexcept;
  // The view that shows ABounds whole and centred in a box of AWidth x AHeight pixels, with
  // AMargin pixels left free on every side, x and y at the same zoom (clamped to the limits).
  TViewTransform Fitted(const TPicRect& ABounds, std::int32_t AWidth, std::int32_t AHeight,
                        std::int32_t AMargin) const noexcept;
};

// A 64-bit pixel offset held in 32 bits, as scroll bars and drawing surfaces take it: values
// beyond the range saturate.
std::int32_t SaturatedInt32(std::int64_t AValue) noexcept;

// The zoom as a ratio of pixels to page units: "1:1", "4:1", "1:512", "1:1.41", "1.41:1".
std::string ZoomRatioText(double AZoom);
