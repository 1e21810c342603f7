#pragma once

#include <QScrollBar>

#include <functional>
#include <stdexcept>

// Thrown when a scroll bar's maximum would fall below its minimum.
class TScrollBarRangeError : public std::runtime_error {
public:
  TScrollBarRangeError() : std::runtime_error("ScrollBar property out of range") {}
};

// A scroll bar whose position always lies in [Min, Max] and whose change event fires only
// when the position really changes, whether the user or the program moved it. Program changes
// run OnChange as a plain call, nested inside the handler that made them.
class TScrollBarControl : public QScrollBar {
public:
  // Starts at Min -100, Max 1000, Position 0, LargeChange 100, SmallChange 1.
  TScrollBarControl(Qt::Orientation AOrientation, QWidget* AParent);

  int Min() const { return FMin; }
  int Max() const { return FMax; }
  int Position() const { return FPosition; }

  // Each pulls the position into the new range. Throws TScrollBarRangeError, changing
  // nothing, when the maximum would be below the minimum.
  void SetMin(int AMin);
  void SetMax(int AMax);
  void SetPosition(int APosition);
  // Sets range and position at once (the position pulled into the range) without running
  // OnChange: for a view that moves its own picture and only keeps the bar in step.
  void SetSilently(int AMin, int AMax, int APosition);

  std::function<void()> OnChange;

private:
  void Apply(int AMin, int AMax, int APosition, bool ANotify = true);

  int FMin = -100;
  int FMax = 1000;
  int FPosition = 0;
  bool FWriting = false;
};
