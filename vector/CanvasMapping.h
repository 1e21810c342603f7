#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Rounds to the nearest integer, halves to the even one (2.5 to 2, -2.5 to -2), and
// saturates outside the signed 32-bit range; NaN gives 0.
inline std::int32_t RoundToSurface(double AValue) {
  // Inside the 32-bit range, adding and subtracting 1.5 * 2^52 leaves no fraction bits, so the
  // sum is rounded to an integer in the default mode, halves to even; this is the hot path of
  // every redraw and needs no library call.
  constexpr double Shift = 6755399441055744.0;
  if (AValue > -2147483648.5 && AValue < 2147483647.5) {
    return static_cast<std::int32_t>((AValue + Shift) - Shift);
  }
  if (std::isnan(AValue)) {
    return 0;
  }
  const double Rounded = std::nearbyint(AValue);
  if (Rounded >= 2147483647.0) {
    return std::numeric_limits<std::int32_t>::max();
  }
  if (Rounded <= -2147483648.0) {
    return std::numeric_limits<std::int32_t>::min();
  }
  return static_cast<std::int32_t>(Rounded);
}

// Maps drawing coordinates to surface pixels for one render call.
struct TvCanvasMapping {
  std::int32_t DestX;
  std::int32_t DestY;
  double MulX;
  double MulY;

  std::int32_t CoordToCanvasX(double ACoord) const { return RoundToSurface(ACoord * MulX + DestX); }
  std::int32_t CoordToCanvasY(double ACoord) const { return RoundToSurface(ACoord * MulY + DestY); }
};
