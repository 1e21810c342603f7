/*
 * Shifts, turns, measures and describes path segments, with base versions that do nothing or
 * return false so that a segment without coordinates can sit in a chain, and overrides that change
 * only their own coordinates.
 */
#include "vector/PathSegment.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

std::string DebugNumber(double AValue) {
  char Buf[32];
  // This is the shortest text that reads back as the same double, at most 24 characters, so it
  // fits Buf.
  const auto Result = std::to_chars(Buf, Buf + sizeof Buf, AValue);
  return std::string(Buf, Result.ptr);
}

} // namespace

void TPathSegment::Move(double, double) {}

void TPathSegment::Rotate(double, double, double) {}

void TPathSegment::CalculateBoundingBox(double&, double&, double&, double&) const {}

std::string TPathSegment::GenerateDebugTree() const {
  return "Segment type=" + std::to_string(static_cast<int>(SegmentType));
}

void T2DSegment::Move(double ADeltaX, double ADeltaY) {
  X += ADeltaX;
  Y += ADeltaY;
}

void T2DSegment::Rotate(double AAngle, double ABaseX, double ABaseY) {
  // Both offsets are taken before X changes, as Y needs the old X. A quarter turn of (3, 1) about
  // (1, 1) has offsets (2, 0) and gives (1, 3).
  const double Dx = X - ABaseX;
  const double Dy = Y - ABaseY;
  X = ABaseX + Dx * std::cos(AAngle) - Dy * std::sin(AAngle);
  Y = ABaseY + Dx * std::sin(AAngle) + Dy * std::cos(AAngle);
}

void T2DSegment::CalculateBoundingBox(double& ALeft, double& ABottom, double& ARight,
                                      double& ATop) const {
  // The box side goes first in each call, so a NaN coordinate leaves it unchanged.
  ALeft = std::min(ALeft, X);
  ARight = std::max(ARight, X);
  ABottom = std::min(ABottom, Y);
  ATop = std::max(ATop, Y);
}

std::string T2DSegment::GenerateDebugTree() const {
  return TPathSegment::GenerateDebugTree() + " X=" + DebugNumber(X) + " Y=" + DebugNumber(Y);
}

void T2DBezierSegment::Move(double ADeltaX, double ADeltaY) {
  T2DSegment::Move(ADeltaX, ADeltaY);
  X2 += ADeltaX;
  Y2 += ADeltaY;
  X3 += ADeltaX;
  Y3 += ADeltaY;
}

void T3DSegment::Move(double ADeltaX, double ADeltaY) {
  X += ADeltaX;
  Y += ADeltaY;
}

bool TPathSegment::GetEndPoint(double&, double&) const {
  return false;
}

bool T2DSegment::GetEndPoint(double& AX, double& AY) const {
  AX = X;
  AY = Y;
  return true;
}

bool T3DSegment::GetEndPoint(double& AX, double& AY) const {
  AX = X;
  AY = Y;
  return true;
}
