#pragma once

#include <algorithm>
#include <cstdint>

// The running bounds of every vertex traced so far, in page units (one unit per scale step).
// Shared by both charts and every frame: the owner zeroes it once and it only ever grows, so
// XMin <= 0 <= XMax and YMin <= 0 <= YMax hold as long as it starts at zero. Signed 64-bit, so
// walks of chromosome length cannot overflow; a caller that shows the bounds in 32-bit widgets
// saturates them there.
struct TPicRect {
  std::int64_t XMin = 0;
  std::int64_t XMax = 0;
  std::int64_t YMin = 0;
  std::int64_t YMax = 0;

  friend bool operator==(const TPicRect&, const TPicRect&) = default;
};

// The smallest bounds holding both AOne and AOther.
inline TPicRect Enclosing(const TPicRect& AOne, const TPicRect& AOther) {
  return TPicRect{std::min(AOne.XMin, AOther.XMin), std::max(AOne.XMax, AOther.XMax),
                  std::min(AOne.YMin, AOther.YMin), std::max(AOne.YMax, AOther.YMax)};
}
