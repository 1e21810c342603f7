/*
 * Keeps the bar's range and position in its own fields and reports position changes through
 * OnChange. Program changes go through Apply, user moves through the valueChanged handler, and
 * FWriting tells the two apart.
 */
#include "app/ScrollBarControl.h"

#include "app/EventBoundary.h"

#include <algorithm>

TScrollBarControl::TScrollBarControl(Qt::Orientation AOrientation, QWidget* AParent)
    : QScrollBar(AOrientation, AParent) {
  setRange(FMin, FMax);
  setValue(FPosition);
  setPageStep(100);
  setSingleStep(1);
  setFocusPolicy(Qt::NoFocus);
  connect(this, &QScrollBar::valueChanged, this, [this](int AValue) {
    if (FWriting || AValue == FPosition) {
      return;
    }
    FPosition = AValue;
    if (OnChange) {
      TEventBoundary::Run(OnChange);
    }
  });
}

void TScrollBarControl::SetMin(int AMin) {
  Apply(AMin, FMax, FPosition);
}

void TScrollBarControl::SetMax(int AMax) {
  Apply(FMin, AMax, FPosition);
}

void TScrollBarControl::SetPosition(int APosition) {
  Apply(FMin, FMax, APosition);
}

void TScrollBarControl::SetSilently(int AMin, int AMax, int APosition) {
  Apply(AMin, AMax, APosition, false);
}

void TScrollBarControl::Apply(int AMin, int AMax, int APosition, bool ANotify) {
  if (AMax < AMin) {
    throw TScrollBarRangeError();
  }
  FMin = AMin;
  FMax = AMax;
  const int NewPosition = std::clamp(APosition, AMin, AMax);
  const bool Changed = NewPosition != FPosition;
  FPosition = NewPosition;
  // setRange can clamp the old value and signal it before setValue runs; the flag keeps that
  // passing value out of FPosition.
  FWriting = true;
  setRange(AMin, AMax);
  setValue(NewPosition);
  // Cleared before OnChange, which may set the bar again.
  FWriting = false;
  if (Changed && ANotify && OnChange) {
    OnChange();
  }
}
