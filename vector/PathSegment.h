#pragma once

#include "vector/VectorialTypes.h"

#include <string>

// One link of a path's doubly linked segment chain. A new segment is all zero:
// st2DLine, no neighbours. The path that holds a segment owns it.
class TPathSegment {
public:
  TSegmentType SegmentType = st2DLine;

private:
  friend class TPath;
  // True when the segment lives in its path's bulk storage rather than in a heap block of its
  // own. Kept beside SegmentType, where it costs no space.
  bool FInPathStorage = false;

public:
  TPathSegment* Previous = nullptr;
  TPathSegment* Next = nullptr;

  TPathSegment() = default;
  TPathSegment(const TPathSegment&) = delete;
  TPathSegment& operator=(const TPathSegment&) = delete;
  virtual ~TPathSegment() = default;

  virtual void Move(double ADeltaX, double ADeltaY);
  // Rotates by AAngle radians, counter-clockwise, about (ABaseX, ABaseY).
  virtual void Rotate(double AAngle, double ABaseX, double ABaseY);
  // Widens the box to hold the segment's points; a segment without points leaves it.
  virtual void CalculateBoundingBox(double& ALeft, double& ABottom, double& ARight,
                                    double& ATop) const;
  virtual std::string GenerateDebugTree() const;
  // The point the segment ends at, as (X, Y); false for a segment that has none.
  virtual bool GetEndPoint(double& AX, double& AY) const;
};

// A segment ending at (X, Y); for stMoveTo, the point moved to.
class T2DSegment : public TPathSegment {
public:
  double X = 0;
  double Y = 0;

  void Move(double ADeltaX, double ADeltaY) override;
  void Rotate(double AAngle, double ABaseX, double ABaseY) override;
  void CalculateBoundingBox(double& ALeft, double& ABottom, double& ARight,
                            double& ATop) const override;
  std::string GenerateDebugTree() const override;
  bool GetEndPoint(double& AX, double& AY) const override;
};

// A line with a pen of its own.
class T2DSegmentWithPen : public T2DSegment {
public:
  TvPen Pen;

  T2DSegmentWithPen() { SegmentType = st2DLineWithPen; }
};

// A cubic curve through the control points (X2, Y2) and (X3, Y3) to the end point (X, Y).
class T2DBezierSegment : public T2DSegment {
public:
  double X2 = 0;
  double Y2 = 0;
  double X3 = 0;
  double Y3 = 0;

  T2DBezierSegment() { SegmentType = st2DBezier; }
  void Move(double ADeltaX, double ADeltaY) override;
};

class T3DSegment : public TPathSegment {
public:
  double X = 0;
  double Y = 0;
  double Z = 0;

  T3DSegment() { SegmentType = st3DLine; }
  void Move(double ADeltaX, double ADeltaY) override;
  bool GetEndPoint(double& AX, double& AY) const override;
};

class T3DBezierSegment : public T3DSegment {
public:
  double X2 = 0;
  double Y2 = 0;
  double Z2 = 0;
  double X3 = 0;
  double Y3 = 0;
  double Z3 = 0;

  T3DBezierSegment() { SegmentType = st3DBezier; }
};

// An arc of the ellipse centred at (CX, CY) with radii RX, RY, from the previous point to (X, Y).
class T2DEllipticalArcSegment : public T2DSegment {
public:
  double RX = 0;
  double RY = 0;
  double XRotation = 0;
  double CX = 0;
  double CY = 0;
  bool LeftmostEllipse = false;
  bool ClockwiseArcFlag = false;

  T2DEllipticalArcSegment() { SegmentType = st2DEllipticalArc; }
};
