#include "app/ScreenPlacement.h"

#include <algorithm>

namespace {

int Fit(int AStart, int ALength, int AVailableStart, int AVailableLength) {
  const int LastStart = AVailableStart + std::max(0, AVailableLength - ALength);
  return std::clamp(AStart, AVailableStart, LastStart);
}

} // namespace

QPoint PlaceOnScreen(const QRect& AWanted, const QRect& AVailable) {
  return {Fit(AWanted.left(), AWanted.width(), AVailable.left(), AVailable.width()),
          Fit(AWanted.top(), AWanted.height(), AVailable.top(), AVailable.height())};
}
