#include "app/ScrollBarControl.h"

#include "app/EventBoundary.h"

#include <algorithm>

TScrollBarControl::TScrollBarControl(Qt::Orientation Orientation, QWidget* Parent)
    : QScrollBar(Orientation, Parent) {
  setRange(FMin, FMax);
  setValue(FPosition);
  setPageStep(100);
  setSingleStep(1);
  setFocusPolicy(Qt::NoFocus);
  connect(this, &QScrollBar::valueChanged, this, [this](int Value) {
    if (FWriting || Value == FPosition) {
      return;
    }
    FPosition = Value;
    if (OnChange) {
      TEventBoundary::Run(OnChange);
    }
  });
}

void TScrollBarControl::SetMin(int Min) {
  Apply(Min, FMax, FPosition);
}

void TScrollBarControl::SetMax(int Max) {
  Apply(FMin, Max, FPosition);
}

void TScrollBarControl::SetPosition(int Position) {
  Apply(FMin, FMax, Position);
}

void TScrollBarControl::Apply(int Min, int Max, int Position) {
  if (Max < Min) {
    throw TScrollBarRangeError();
  }
  FMin = Min;
  FMax = Max;
  const int NewPosition = std::clamp(Position, Min, Max);
  const bool Changed = NewPosition != FPosition;
  FPosition = NewPosition;
  FWriting = true;
  setRange(Min, Max);
  setValue(NewPosition);
  FWriting = false;
  if (Changed && OnChange) {
    OnChange();
  }
}
