/*
 * Converts between page points and paint-box pixels, and builds the views that a zoom or a fit
 * produces. The four coordinate methods apply one linear mapping and its inverse; ZoomedAbout and
 * Fitted choose a zoom first, then solve that mapping for the shifts that put a chosen page point
 * at a chosen pixel.
 */
#include "charts/ViewTransform.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Shifts are whole pixels; a view beyond the 64-bit range saturates.
std::int64_t WholePixels(double AValue) {
  // Just under 2^63 (about 9.22e18), so the rounded value still fits the 64-bit result.
  constexpr double Limit = 9.0e18;
  return static_cast<std::int64_t>(std::llround(std::clamp(AValue, -Limit, Limit)));
}

double ClampedZoom(double AZoom) {
  if (!(AZoom > 0)) { // also NaN
    return TViewTransform::MinZoom;
  }
  return std::clamp(AZoom, TViewTransform::MinZoom, TViewTransform::MaxZoom);
}

// A ratio term: whole numbers from 100 up, else three significant digits without trailing
// zeros.
std::string RatioTerm(double AValue) {
  char Buffer[64];
  // General format with three digits would turn 1000 into 1e+03, hence fixed notation from 100 up.
  const auto Result = AValue >= 100 ? std::to_chars(Buffer, Buffer + sizeof Buffer,
                                                    std::round(AValue), std::chars_format::fixed, 0)
                                    : std::to_chars(Buffer, Buffer + sizeof Buffer, AValue,
                                                    std::chars_format::general, 3);
  return std::string(Buffer, Result.ptr);
}

} // namespace

double TViewTransform::PixelX(double AX) const noexcept {
  return PixelsPerUnit() * AX - static_cast<double>(XShift);
}

double TViewTransform::PixelY(double AY) const noexcept {
  return static_cast<double>(Height) - static_cast<double>(YShift) - PixelsPerUnit() * AY;
}

double TViewTransform::PageX(double APixelX) const noexcept {
  return (APixelX + static_cast<double>(XShift)) / PixelsPerUnit();
}

double TViewTransform::PageY(double APixelY) const noexcept {
  return (static_cast<double>(Height) - static_cast<double>(YShift) - APixelY) / PixelsPerUnit();
}

TViewTransform TViewTransform::ZoomedAbout(double AZoom, double APixelX,
                                           double APixelY) const noexcept {
  // The page point must be read with the old zoom and shifts, before Result changes them.
  const double X = PageX(APixelX);
  const double Y = PageY(APixelY);
  TViewTransform Result = *this;
  Result.Zoom = ClampedZoom(AZoom);
  Result.XShift = WholePixels(Result.PixelsPerUnit() * X - APixelX);
  // PixelY solved for YShift. With Height 400, no shift and scale 1, pixel 100 shows y = 300; at
  // zoom 2 the shift becomes 400 - 100 - 600 = -300, and y = 300 is again at 100.
  Result.YShift = WholePixels(static_cast<double>(Height) - APixelY - Result.PixelsPerUnit() * Y);
  return Result;
}

TViewTransform TViewTransform::Fitted(const TPicRect& ABounds, std::int32_t AWidth,
                                      std::int32_t AHeight, std::int32_t AMargin) const noexcept {
  // At least one pixel, so that margins wider than the box cannot give a zero or negative divisor.
  const double Width = std::max(1.0, static_cast<double>(AWidth) - 2.0 * AMargin);
  const double Tall = std::max(1.0, static_cast<double>(AHeight) - 2.0 * AMargin);
  const double SpanX = static_cast<double>(ABounds.XMax) - static_cast<double>(ABounds.XMin);
  const double SpanY = static_cast<double>(ABounds.YMax) - static_cast<double>(ABounds.YMin);
  // A page of one point fits at any zoom: show it at the largest.
  const double UnitsPerPixel = std::max(SpanX / Width, SpanY / Tall);
  TViewTransform Result = *this;
  Result.Height = AHeight;
  // The tighter axis decides: a 2000 x 500 page in 800 x 600 free pixels needs 2.5 units per
  // pixel, so Zoom is 0.4 at PageScale 1. PageScale is divided out because PixelsPerUnit
  // multiplies it back in.
  Result.Zoom = ClampedZoom(UnitsPerPixel > 0 ? 1.0 / (UnitsPerPixel * PageScale) : MaxZoom);
  const double CentreX =
      (static_cast<double>(ABounds.XMin) + static_cast<double>(ABounds.XMax)) / 2;
  const double CentreY =
      (static_cast<double>(ABounds.YMin) + static_cast<double>(ABounds.YMax)) / 2;
  Result.XShift = WholePixels(Result.PixelsPerUnit() * CentreX - AWidth / 2.0);
  Result.YShift = WholePixels(AHeight / 2.0 - Result.PixelsPerUnit() * CentreY);
  return Result;
}

std::string ZoomRatioText(double AZoom) {
  if (!(AZoom > 0) || !std::isfinite(AZoom)) {
    return "1:1";
  }
  // The side below 1 is inverted, so that neither term is a fraction under 1: 0.25 gives "1:4".
  return AZoom >= 1 ? RatioTerm(AZoom) + ":1" : "1:" + RatioTerm(1 / AZoom);
}

std::int32_t SaturatedInt32(std::int64_t AValue) noexcept {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      AValue, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}
