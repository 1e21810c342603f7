#include "app/PointerGesture.h"

#include "app/PaintBox.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>

TPointerGesture::TPointerGesture(TPaintBox& ABox) : FBox(ABox) {
  FBox.setMouseTracking(true);
  Connect();
}

void TPointerGesture::Connect() {
  FBox.OnWheel = [this](QWheelEvent& AEvent) {
    const QPoint Delta = AEvent.angleDelta();
    const double Notches = (Delta.y() != 0 ? Delta.y() : Delta.x()) / NotchDelta;
    if (AEvent.modifiers() & Qt::ControlModifier) {
      if (OnZoom) {
        OnZoom(std::pow(2.0, Notches / 2), AEvent.position());
      }
      return;
    }
    // Turning the wheel towards the user shows what lies further down the page.
    const double Pixels = -std::round(Notches * ScrollPerNotch);
    const bool Across = (AEvent.modifiers() & Qt::ShiftModifier) || Delta.y() == 0;
    if (OnScroll) {
      OnScroll(Across ? Pixels : 0, Across ? 0 : Pixels);
    }
  };
  FBox.OnMouseDown = [this](QMouseEvent& AEvent) {
    if (AEvent.button() != Qt::LeftButton) {
      return;
    }
    FPressedAt = AEvent.position();
    FDragged = false;
    FBox.setCursor(Qt::ClosedHandCursor);
    if (OnDragStart) {
      OnDragStart();
    }
  };
  FBox.OnMouseMove = [this](QMouseEvent& AEvent) {
    if (FPressedAt && (AEvent.buttons() & Qt::LeftButton)) {
      const QPointF Moved = AEvent.position() - *FPressedAt;
      FDragged = FDragged || std::abs(Moved.x()) + std::abs(Moved.y()) > ClickReach;
      if (OnDrag) {
        OnDrag(Moved);
      }
    }
    if (OnPointerMove) {
      OnPointerMove(AEvent.position());
    }
  };
  FBox.OnMouseUp = [this](QMouseEvent& AEvent) {
    if (AEvent.button() != Qt::LeftButton || !FPressedAt) {
      return;
    }
    const QPointF Moved = AEvent.position() - *FPressedAt;
    const bool Click = !FDragged && std::abs(Moved.x()) + std::abs(Moved.y()) <= ClickReach;
    FPressedAt.reset();
    FBox.unsetCursor();
    if (Click && OnClick) {
      OnClick(AEvent.position());
    }
  };
  FBox.OnMouseLeave = [this] {
    if (OnPointerLeave) {
      OnPointerLeave();
    }
  };
}

void TPointerGesture::Silence() {
  OnZoom = nullptr;
  OnScroll = nullptr;
  OnDragStart = nullptr;
  OnDrag = nullptr;
  OnClick = nullptr;
  OnPointerMove = nullptr;
  OnPointerLeave = nullptr;
}
