#include "app/ScreenPlacement.h"

#include <algorithm>

namespace {

int Fit(int Start, int Length, int AvailableStart, int AvailableLength) {
  const int LastStart = AvailableStart + std::max(0, AvailableLength - Length);
  return std::clamp(Start, AvailableStart, LastStart);
}

} // namespace

QPoint PlaceOnScreen(const QRect& Wanted, const QRect& Available) {
  return {Fit(Wanted.left(), Wanted.width(), Available.left(), Available.width()),
          Fit(Wanted.top(), Wanted.height(), Available.top(), Available.height())};
}
