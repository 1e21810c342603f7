#pragma once

#include <QPointF>

#include <functional>
#include <optional>

class TPaintBox;

// Reports the pointer's moves, leaving and clicks that AFrom reports (its OnPointerMove,
// OnPointerLeave and OnClick) through ATo's handlers of the same names, as they are set at the
// time of each event. ATo must outlive AFrom's handlers.
template <class TFrom, class TTo> void ForwardPointer(TFrom& AFrom, TTo& ATo) {
  AFrom.OnPointerMove = [&ATo](QPointF AAt) {
    if (ATo.OnPointerMove) {
      ATo.OnPointerMove(AAt);
    }
  };
  AFrom.OnPointerLeave = [&ATo] {
    if (ATo.OnPointerLeave) {
      ATo.OnPointerLeave();
    }
  };
  AFrom.OnClick = [&ATo](QPointF AAt) {
    if (ATo.OnClick) {
      ATo.OnClick(AAt);
    }
  };
}

// The pointer's gestures over a page's paint box, with one set of rules for every page:
// Ctrl + wheel zooms about the pointer, the wheel scrolls (down and up; Shift + wheel or a
// sideways wheel left and right), a left-button drag pans, and a left-button press released
// without ever having moved farther than ClickReach from where it was pressed is a click. A
// press that moved farther at any time is a drag, never a click, even when it comes back.
//
// The gesture sets the box's pointer handlers; the box must outlive it (both are parts of one
// page).
class TPointerGesture {
public:
  explicit TPointerGesture(TPaintBox& ABox);

  // Pixels one wheel notch scrolls, and the wheel's angle of one notch.
  static constexpr double ScrollPerNotch = 40;
  static constexpr double NotchDelta = 120;
  // How far the pointer may move between press and release for a click, in pixels.
  static constexpr double ClickReach = 3;

  // The zoom is to be multiplied by AFactor about the pixel AAt (one notch: the square root of 2).
  std::function<void(double AFactor, QPointF AAt)> OnZoom;
  // The view is to move by ADx and ADy pixels (positive: what lies right of or below comes into
  // view).
  std::function<void(double ADx, double ADy)> OnScroll;
  // A left-button drag began (the press), and has moved AMoved pixels from where it began.
  std::function<void()> OnDragStart;
  std::function<void(QPointF AMoved)> OnDrag;
  // A click at the pixel AAt.
  std::function<void(QPointF AAt)> OnClick;
  // The pointer moved over the box to the pixel AAt (after any drag step), or left it.
  std::function<void(QPointF AAt)> OnPointerMove;
  std::function<void()> OnPointerLeave;

  // Every handler unset: nothing is reported from now on.
  void Silence();

private:
  void Connect();

  TPaintBox& FBox;
  std::optional<QPointF> FPressedAt;
  bool FDragged = false;
};
