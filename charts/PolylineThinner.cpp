#include "charts/PolylineThinner.h"

#include <algorithm>
#include <cmath>

namespace {

// The share of the tolerance a point may stand off the segment's ray, and beyond its end.
constexpr double AcrossShare = 0.6;
constexpr double BeyondShare = 0.8;

double Cross(const TStrokePoint& AOne, const TStrokePoint& AOther) noexcept {
  return AOne.X * AOther.Y - AOne.Y * AOther.X;
}

double Dot(const TStrokePoint& AOne, const TStrokePoint& AOther) noexcept {
  return AOne.X * AOther.X + AOne.Y * AOther.Y;
}

} // namespace

TPolylineThinner::TPolylineThinner(double ATolerance) noexcept
    : FAcross(std::max(ATolerance, 0.0) * AcrossShare),
      FBeyond(std::max(ATolerance, 0.0) * BeyondShare) {}

void TPolylineThinner::Add(const TStrokePoint& APoint) {
  const std::uint64_t Number = FFed++;
  if (FPoints.empty()) {
    Keep(APoint, Number);
    return;
  }
  TStrokePoint Way{APoint.X - FPoints.back().X, APoint.Y - FPoints.back().Y};
  double Distance = std::sqrt(Dot(Way, Way));
  if (FPending && !Reaches(Way, Distance)) {
    Keep(FLast, Number - 1);
    Way = {APoint.X - FLast.X, APoint.Y - FLast.Y};
    Distance = std::sqrt(Dot(Way, Way));
  }
  Take(APoint, Way, Distance);
}

void TPolylineThinner::Finish() {
  if (FPending) {
    Keep(FLast, FFed - 1);
  }
}

bool TPolylineThinner::Reaches(const TStrokePoint& AWay, double ADistance) const noexcept {
  if (ADistance < FFarthest - FBeyond) {
    return false;
  }
  if (FOpen || ADistance == 0) {
    // Back at the point kept, every point since lies within FBeyond of it.
    return true;
  }
  const TStrokePoint Middle{FRight.X + FLeft.X, FRight.Y + FLeft.Y};
  return Cross(FRight, AWay) >= 0 && Cross(AWay, FLeft) >= 0 && Dot(AWay, Middle) > 0;
}

void TPolylineThinner::Take(const TStrokePoint& APoint, const TStrokePoint& AWay,
                            double ADistance) noexcept {
  FLast = APoint;
  FPending = true;
  FFarthest = std::max(FFarthest, ADistance);
  if (ADistance <= FAcross) {
    return; // within the tolerance of the point kept, whichever way the line runs on
  }
  // The directions whose rays pass within FAcross of APoint: its own turned either way by the
  // angle whose sine is FAcross / Distance.
  const double Sine = FAcross / ADistance;
  const double Cosine = std::sqrt(1 - Sine * Sine);
  const TStrokePoint Unit{AWay.X / ADistance, AWay.Y / ADistance};
  const TStrokePoint Right{Cosine * Unit.X + Sine * Unit.Y, Cosine * Unit.Y - Sine * Unit.X};
  const TStrokePoint Left{Cosine * Unit.X - Sine * Unit.Y, Cosine * Unit.Y + Sine * Unit.X};
  if (FOpen) {
    FOpen = false;
    FRight = Right;
    FLeft = Left;
    return;
  }
  // APoint lies inside the cone, so both cones hold its direction and the narrower bounds win.
  if (Cross(FRight, Right) > 0) {
    FRight = Right;
  }
  if (Cross(Left, FLeft) > 0) {
    FLeft = Left;
  }
}

void TPolylineThinner::Keep(const TStrokePoint& APoint, std::uint64_t ANumber) {
  FPoints.push_back(APoint);
  FNumbers.push_back(ANumber);
  FPending = false;
  FOpen = true;
  FFarthest = 0;
}
