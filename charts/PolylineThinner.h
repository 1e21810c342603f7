#pragma once

#include "charts/StrokeFont.h"

#include <cstdint>
#include <utility>
#include <vector>

// Thins a polyline, fed point by point, to the points that draw it to within a tolerance: every
// point fed lies within the tolerance of the thinned line's segment that passes it. The points
// kept are points fed, in order: the first, the last, and where the line turns by more than the
// tolerance shows. A figure's walk of millions of steps is drawn this way at its page's finest
// detail, a few points where every step would be far below what the page can show.
//
// Linear: each point is looked at once or twice, in constant time and memory, however long the
// line. A greedy cone from the last point kept: a point extends the line from it while it lies
// inside the cone of directions whose rays pass within 0.6 of the tolerance of every point since,
// and while no point since lies more than 0.8 of it further away than it does; the point before
// the first that does not is kept, and the cone starts again from it. A point within the
// tolerance of the segment's ray and no further beyond its end than that lies within the
// tolerance of the segment (0.6² + 0.8² = 1).
class TPolylineThinner {
public:
  // ATolerance in the points' units; 0 or less keeps every point where the line turns.
  explicit TPolylineThinner(double ATolerance) noexcept;

  // Feeds the line's next point. Throws only std::bad_alloc.
  void Add(const TStrokePoint& APoint);
  // Ends the line, keeping its last point. Throws only std::bad_alloc.
  void Finish();

  // The points kept, in order, and the number of each among the points fed (from 0).
  const std::vector<TStrokePoint>& Points() const noexcept { return FPoints; }
  const std::vector<std::uint64_t>& Numbers() const noexcept { return FNumbers; }
  // Hands the points kept over.
  std::vector<TStrokePoint> TakePoints() noexcept { return std::move(FPoints); }

private:
  // Whether the line may run straight from the last point kept by AWay, ADistance long.
  bool Reaches(const TStrokePoint& AWay, double ADistance) const noexcept;
  // Takes APoint, AWay from the last point kept and ADistance from it, onto the line from it,
  // narrowing the cone.
  void Take(const TStrokePoint& APoint, const TStrokePoint& AWay, double ADistance) noexcept;
  void Keep(const TStrokePoint& APoint, std::uint64_t ANumber);

  double FAcross; // how far a point may stand off the segment's ray
  double FBeyond; // how far a point may stand beyond the segment's end, from the point kept
  std::vector<TStrokePoint> FPoints;
  std::vector<std::uint64_t> FNumbers;
  std::uint64_t FFed = 0;
  TStrokePoint FLast; // the last point fed, when FPending
  bool FPending = false;
  // The cone from the last point kept: every direction while FOpen, else from FRight
  // counter-clockwise to FLeft (unit vectors, less than half a turn apart).
  bool FOpen = true;
  TStrokePoint FRight;
  TStrokePoint FLeft;
  double FFarthest = 0; // of the points since the last point kept, from it
};
