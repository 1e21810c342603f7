#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Rounds to the nearest integer, halves to the even one (2.5 to 2, -2.5 to -2), and
// saturates outside the signed 32-bit range; NaN gives 0.
inline std::int32_t RoundToSurface(double AValue) {
  if (std::isnan(AValue)) {
    return 0;
  }
  const double rounded = std::nearbyint(AValue); // the default rounding mode: halves to even
  if (rounded >= 2147483647.0) {
    return std::numeric_limits<std::int32_t>::max();
  }
  if (rounded <= -2147483648.0) {
    return std::numeric_limits<std::int32_t>::min();
  }
  return static_cast<std::int32_t>(rounded);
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
